#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppBlocker;
class CardSwitchLayer;
class ClaimBurstView;
class DailyClaim;
class DashboardClaimRow;
class MacAvatarSpeechSection;
class MacBustAvatar;
class MacFocusModePill;
class MacSwipeRightHintChevrons;
class QVBoxLayout;
class ScreenTimeTracker;
class Sheet;
class TamsoHeader;

// The first page of the main window: the header with streak and balance, the avatar (with the first
// day's tutorial bubble), today's and yesterday's cards with the daily claim, a card for a running
// focus session, and the focus-mode pill pinned to the bottom. While the tutorial runs, the page walks
// its steps and answers most actions with the avatar's short refusals.
class DashboardView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DashboardView)

public:
    explicit DashboardView(ScreenTimeTracker *tracker, AppBlocker *blocker, std::function<void()> onOpenUsage,
                           QWidget *parent = nullptr);
    ~DashboardView() override;

    // The aura colour of a streak, and the share of a day left free after so many social seconds.
    static QColor auraColor(qint64 streak);
    static double freeShare(double socialSeconds);
    // Yesterday's free share; a full ring without data.
    static double yesterdayFreeProgress(std::optional<double> yesterdaySeconds);
    // "45m", "1h 15m": the social time this desktop has reported for today.
    static QString macDeductionTimeText(double reportedSeconds);
    // The page a drag of `x` points leads to, from `dayIndex`; none when it changes nothing.
    static std::optional<int> pageAfterDrag(double x, int dayIndex);
    // The time text of a card: never "0m".
    static QString timeText(double seconds);
    // Where the swipe hint of a hint-sized widget lies on a today card of that height whose figure's
    // caption ends at captionBottom.
    static QRect swipeHintGeometry(const QSize &hint, int captionBottom, int cardHeight);

    // What the page runs when the user asks for the usage statistics.
    const std::function<void()> &onOpenUsage() const { return m_onOpenUsage; }

    MacFocusModePill *focusModePill() const { return m_pill; }
    TamsoHeader *header() const { return m_header; }
    DailyClaim *claim() const { return m_claim; }
    DashboardClaimRow *claimRow() const { return m_claimRow; }
    QWidget *cardPager() const { return m_pager; }
    ClaimBurstView *burst() const;
    MacSwipeRightHintChevrons *swipeHint() const { return m_swipeHint; }

    int dayIndex() const { return m_dayIndex; }
    void setDayIndex(int index);
    double latchedTodaySeconds() const { return m_latchedTodaySeconds; }
    bool isWelcomeTutorialLock() const;

    // The focus-mode sheet is up (or waiting behind another sheet).
    bool showTamsoMode() const { return !m_modeSheet.isNull(); }
    void setShowTamsoMode(bool show);
    bool showBalance() const { return !m_balanceSheet.isNull(); }
    void setShowBalance(bool show);
    bool showAuraInfo() const { return !m_auraSheet.isNull(); }
    void setShowAuraInfo(bool show);

    // The user's gestures on the cards, as the pager receives them.
    void dragEnded(double translationX);
    void cardTapped();
    void pageDotClicked(int index);
    void chevronClicked();

    void latchTodayIfNeeded();
    void applicationBecameActive();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cardTapBlockedPhrase();
    void handleInlineButtonTap();
    // Runs an action of the header, the pill or the chevron unless the tutorial withholds it.
    bool tutorialRefuses();
    void rebuild();
    void rebuildSpeech();
    void rebuildCards();
    void rebuildSessionCard();
    void showBurst();
    void placeSwipeHint();
    QWidget *buildTodayCard();
    QWidget *buildYesterdayCard();
    QWidget *buildSessionCard();
    QWidget *buildPageDots();
    Sheet *presentSheet(QWidget *content, const QSize &size);
    QColor auraColor() const;
    double displayedSocialSeconds() const;

    ScreenTimeTracker *m_tracker;
    AppBlocker *m_blocker;
    std::function<void()> m_onOpenUsage;
    DailyClaim *m_claim;
    int m_dayIndex = 0;
    double m_latchedTodaySeconds = 0;
    bool m_shownOnce = false;

    TamsoHeader *m_header;
    QWidget *m_avatarArea;
    QWidget *m_speechHolder;
    MacAvatarSpeechSection *m_speech = nullptr;
    QString m_speechMessage;
    MacBustAvatar *m_avatar;
    QWidget *m_pagerColumn;
    QWidget *m_pager;
    QWidget *m_card = nullptr;
    CardSwitchLayer *m_switch;
    DashboardClaimRow *m_claimRow = nullptr;
    QWidget *m_dots = nullptr;
    QPointer<ClaimBurstView> m_burst;
    MacSwipeRightHintChevrons *m_swipeHint = nullptr;
    // The caption under today's figure, while the today card shows.
    QPointer<QWidget> m_figureCaption;
    QVBoxLayout *m_sessionHolder;
    QWidget *m_sessionCard = nullptr;
    MacFocusModePill *m_pill;
    std::optional<QPointF> m_pressAt;

    QPointer<Sheet> m_modeSheet;
    QPointer<Sheet> m_balanceSheet;
    QPointer<Sheet> m_auraSheet;
};
