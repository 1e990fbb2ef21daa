#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

// The page a social section shows while no phone account is linked: the section's own icon, title and
// sentence, a card that explains linking, and the "connect account" button that starts it. Without a
// connect action the button is shown dimmed and inert, with "coming soon" beneath it. It keeps no
// state and calls nothing but the action it was given.
class MacLinkAccountView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacLinkAccountView)

public:
    static constexpr qreal inertConnectOpacity = 0.45;

    // title and subtitle are shown as given (the caller has translated them); auraColor tints the
    // icon, the arrows between the devices and the connect button.
    MacLinkAccountView(const QString &icon, const QString &title, const QString &subtitle, const QColor &auraColor,
                       std::function<void()> onConnect = {}, QWidget *parent = nullptr);

    QString icon() const { return m_icon; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QColor auraColor() const { return m_auraColor; }
    bool hasConnectAction() const { return bool(m_onConnect); }

    // The drawn "connect account" label, inside the button when there is an action.
    QWidget *connectLabel() const { return m_connectLabel; }
    // None without an action.
    QAbstractButton *connectButton() const { return m_connectButton; }
    // Only without an action.
    QLabel *comingSoonLabel() const { return m_comingSoonLabel; }

private:
    QWidget *buildIconTile();
    QWidget *buildLinkingCard();

    QString m_icon;
    QString m_title;
    QString m_subtitle;
    QColor m_auraColor;
    std::function<void()> m_onConnect;
    QWidget *m_connectLabel = nullptr;
    QAbstractButton *m_connectButton = nullptr;
    QLabel *m_comingSoonLabel = nullptr;
};
