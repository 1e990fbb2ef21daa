#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class MacHeroIcon;
class MacIntroPillButton;

// The first page of a first run: the logo, a title and two lines, and the choice between starting
// as a new user and linking the phone app.
class MacWelcomePage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacWelcomePage)

public:
    using Action = std::function<void()>;

    static constexpr int spacing = 22;
    static constexpr int heroSpacing = 18;
    static constexpr int sidePadding = 40;
    static constexpr int bottomPadding = 36;
    static constexpr int subtitleWidth = 420;

    // logo null: the flame symbol on a frosted circle stands in.
    MacWelcomePage(const QImage &logo, Action onNewUser, Action onPhoneUser, QWidget *parent = nullptr);

    MacHeroIcon *logo() const { return m_logo; }
    MacIntroPillButton *newUserButton() const { return m_newUser; }
    MacIntroPillButton *phoneUserButton() const { return m_phoneUser; }

private:
    MacHeroIcon *m_logo;
    MacIntroPillButton *m_newUser;
    MacIntroPillButton *m_phoneUser;
};
