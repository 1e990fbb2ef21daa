#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <set>

#include "TamsoMac/Models/MacAvatarFrame.h"
#include "platform/Scheduler.h"

// The first-day tutorial in which the dashboard's avatar introduces the product: which step it is at,
// what the avatar says there, the short replies to gestures made out of turn, and what survives a
// relaunch on the same day. It draws nothing: the dashboard, the sidebar and the mood chips read it
// and report the user's gestures to it.
class MacWelcomeDialogManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacWelcomeDialogManager)

public:
    enum class Step { welcome = 0, moodDemo = 1, tokensExplained = 2, swipePrompt = 3, claimPrompt = 4, done = 5 };

    struct StepContent
    {
        QString text;
        std::optional<QString> buttonTitle;
        bool showsMoodChips = false;

        bool operator==(const StepContent &other) const = default;
    };

    static inline const QString firstUseDateKey = QStringLiteral("TamsoMac_FirstUseDate");
    const QString hasSeenKey = QStringLiteral("TamsoMac_HasSeenWelcomeDialog");
    const QString stepKey = QStringLiteral("TamsoMac_WelcomeDialogStep");
    const QString stepDateKey = QStringLiteral("TamsoMac_WelcomeDialogStepDate");

    MacWelcomeDialogManager();
    static MacWelcomeDialogManager *shared();

    static int rawValue(Step step) { return static_cast<int>(step); }
    // None outside 0...5.
    static std::optional<Step> stepFromRawValue(qint64 rawValue);
    static const QList<Step> &allSteps();

    Step currentStep() const { return m_currentStep; }
    bool isActive() const { return m_isActive; }
    std::optional<MacAvatarFrame> demoMood() const { return m_demoMood; }
    const std::set<MacAvatarFrame> &triedMoods() const { return m_triedMoods; }
    int wrongActionCount() const { return m_wrongActionCount; }
    int earlySwipeCount() const { return m_earlySwipeCount; }
    int blockedTapCount() const { return m_blockedTapCount; }
    std::optional<QString> temporaryMessage() const { return m_temporaryMessage; }

    // What the avatar says at the current step, in the current locale.
    StepContent content() const;

    void advance();
    // Ends the tutorial for good, whether or not it runs.
    void complete();
    void didSwipeToYesterday();
    void didCompleteClaim();
    void setDemoMood(MacAvatarFrame mood);
    // Shows a reply in place of the step's text for 5 seconds; a newer reply gets its full 5 seconds.
    void setTemporaryMessage(const QString &text);

    // The next reply of each pool; each call moves its pool on.
    QString wrongActionPhrase();
    QString earlySwipePhrase();
    QString blockedTapPhrase();

    // True while the first-use date lies within today.
    static bool isFirstLaunchDay();

    // The reply pools as English keys, in the order they are given.
    static const QStringList &wrongSwipePhrases();
    static const QStringList &earlySwipePhrases();
    static const QStringList &blockedTapFriendlyPhrases();
    static const QStringList &blockedTapAnnoyedPhrases();

signals:
    void currentStepChanged();
    void isActiveChanged();
    void demoMoodChanged();
    void triedMoodsChanged();
    void wrongActionCountChanged();
    void earlySwipeCountChanged();
    void blockedTapCountChanged();
    void temporaryMessageChanged();

private:
    void persistStep();
    bool restoreStep();
    void setCurrentStep(Step step);
    void setActive(bool active);
    void clearDemoMood();
    void clearTemporaryMessage();
    void accountChanged();

    Step m_currentStep = Step::welcome;
    bool m_isActive = false;
    std::optional<MacAvatarFrame> m_demoMood;
    std::set<MacAvatarFrame> m_triedMoods;
    int m_wrongActionCount = 0;
    int m_earlySwipeCount = 0;
    int m_blockedTapCount = 0;
    std::optional<QString> m_temporaryMessage;
    ScheduledTask m_temporaryMessageTask;
};
