#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class MacIntroPillButton;
class MacStoreCard;

// The last page of a new user's first run: tracking has started, the app starts at login, and an
// offer to link the phone account, with the phone app's store code when there is one.
class MacReadyPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacReadyPage)

public:
    using Action = std::function<void()>;

    static constexpr int textWidth = 420;
    static constexpr int noteWidth = 400;
    static constexpr int cardTopPadding = 10;

    // storeQR null: no store card.
    MacReadyPage(const QImage &storeQR, Action onLinkAccount, Action onStartWithoutIt, QWidget *parent = nullptr);

    MacStoreCard *storeCard() const { return m_storeCard; }
    MacIntroPillButton *linkAccountButton() const { return m_linkAccount; }
    MacIntroPillButton *startButton() const { return m_start; }

private:
    MacStoreCard *m_storeCard = nullptr;
    MacIntroPillButton *m_linkAccount;
    MacIntroPillButton *m_start;
};
