#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

#include "TamsoMac/Core/BlockedSiteHandler.h"
#include "TamsoMac/Models/FocusMode.h"
#include "TamsoMac/Models/HardBlockSession.h"
#include "TamsoMac/Models/SoftBlockConfig.h"
#include "TamsoMac/Models/SoftUnlockEntry.h"
#include "platform/InstalledApplication.h"
#include "platform/RunningApplication.h"
#include "platform/Scheduler.h"

// The focus modes and the tokens they cost: the mode in force, the soft-block settings with their paid
// unlocks, the running hard session, and the local balance. The durable part is kept in the user
// defaults and restored at start; a hard session also leaves a status file for the watchdog.
//
// While a phone account is linked the balance that counts is the account's: spends and the events of a
// session started while linked go to the token outbox, and the server's refusals come back to the
// serverRejected... handlers.
//
// The usage tracker reaches the blocker as its BlockedSiteHandler, installed while the blocker lives.
class AppBlocker final : public QObject, public BlockedSiteHandler
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppBlocker)

public:
    // How an instant release ended; the surrender ritual turns each case into its own text.
    struct InstantReleaseResult
    {
        enum class Kind { success, disabled, insufficientBalance, noActiveSession, networkError, failed, cooldown };

        Kind kind = Kind::success;
        // failed: the server's reason.
        QString reason;
        // cooldown: when the release is offered again, seconds since 1970-01-01 UTC, and the quota.
        double availableAt = 0;
        QString level;

        static InstantReleaseResult failed(const QString &reason) { return {Kind::failed, reason, 0, {}}; }
        static InstantReleaseResult cooldown(double availableAt, const QString &level)
        {
            return {Kind::cooldown, {}, availableAt, level};
        }
        bool operator==(const InstantReleaseResult &other) const = default;
    };
    using InstantReleaseCompletion = std::function<void(const InstantReleaseResult &result)>;

    static inline const QString softStartKey = QStringLiteral("TamsoMac_SoftSessionStart");
    static inline const QString modeKey = QStringLiteral("TamsoMac_FocusMode");
    static inline const QString softKey = QStringLiteral("TamsoMac_SoftConfig");
    static inline const QString hardKey = QStringLiteral("TamsoMac_HardSession");
    static inline const QString balanceKey = QStringLiteral("TamsoMac_TokenBalance");
    static inline const QString instantReleaseLastUsedKey = QStringLiteral("TamsoMac_InstantReleaseLastUsedAt");
    static inline const QString hasClaimedEverKey = QStringLiteral("TamsoMac_HasClaimedEver");

    // The product name every notification of the blocker carries as its title.
    static inline const QString notificationTitle = QStringLiteral("Tamso");

    AppBlocker();
    ~AppBlocker() override;
    static AppBlocker *shared();

    FocusMode currentMode() const { return m_currentMode; }
    const SoftBlockConfig &softConfig() const { return m_softConfig; }
    // The focus-mode sheet and the site editor change the settings here, then call saveState().
    void setSoftConfig(const SoftBlockConfig &config);
    const std::optional<HardBlockSession> &hardSession() const { return m_hardSession; }
    // The paid unlocks until their expiry has run, by unlock key: a bundle id, or "web:" and a domain.
    const QHash<QString, SoftUnlockEntry> &softUnlocks() const { return m_softUnlocks; }
    qint64 tokenBalance() const { return m_tokenBalance; }
    // The daily claim adds here, then calls saveState().
    void setTokenBalance(qint64 balance);
    qint64 blockedAttempts() const { return m_blockedAttempts; }

    // The balance every screen shows and every price is checked against: the local balance, or while an
    // account is linked the mirrored balance less what the outbox still owes for it, never below 0.
    qint64 effectiveBalance() const;
    // True while a linked account's balance has not arrived yet.
    bool isBalanceSyncing() const;

    // Stores the mode, the soft settings, the hard session and the balance, and refreshes the status
    // file that the watchdog reads.
    void saveState();

    // Soft mode: shields over the blocked apps and sites, with paid unlocks.
    void activateSoft();
    // Ends a soft session (with its summary); in hard mode only within the grace period, as a cancel.
    void activateAwareness();
    // Buys an unlock for an app (its bundle id) or a site ("web:" and the domain). False when refused.
    bool softUnlock(const QString &bundleId);

    // Stakes tokens on a hard session of durationMinutes. False when refused; then nothing changed.
    bool activateHard(const QSet<QString> &blockedBundleIds, const QHash<QString, QString> &blockedAppNames,
                      qint64 stakedTokens, qint64 durationMinutes);
    // Settles the session as run to its end; the caller has decided that it is over.
    void completeHard();
    // Ends the session early; the stake is lost.
    void surrenderHard();
    // Ends the session with a refund while its grace period runs. False afterwards.
    bool cancelHardWithinGrace();
    // Ends the session early for a fee of one more stake, once a week. The completion runs on the main
    // thread, at once for a local session, after the server's answer for one the server settles; never
    // after context is destroyed.
    void instantReleaseHard(const QObject *context, InstantReleaseCompletion completion);

    // Every site blocked now: the soft settings' sites and those of their categories, also in hard mode.
    QSet<QString> allBlockedDomains() const override;
    // The site trigger: raises the shield when the site in front is blocked.
    void handleBlockedDomain(const QString &domain, const QString &browserBundleId) override;

    // A quit app raises no shield for this long, so it can close in peace.
    static constexpr qint64 quitGraceSeconds = 30;
    // In hard mode a blocked site's tab is closed this long after its shield went up.
    static constexpr std::chrono::milliseconds hardTabCloseDelay {3000};

    // Whether the app (its bundle id) or the site may not be used now.
    bool isAppBlocked(const QString &bundleId) const;
    bool isDomainBlocked(const QString &domain) const;
    // The installed applications for the app pickers, by name (lower-cased, in code-point order; equal
    // names in the order found). The same id found twice is listed twice.
    static QList<InstalledApplication> installedApps();

    // What holding a hard session to its end pays on top of the stake, in percent of the stake, by its
    // planned length in whole minutes; and the stake with that bonus, exact and saturating.
    static qint64 hardBonusPercent(qint64 plannedMinutes);
    static qint64 hardPayout(qint64 stake, qint64 bonusPercent);

    // The outbox's reports of operations the server refused.
    void serverRejectedSpend(qint64 amount, const QString &reason);
    void serverRejectedHardStart(const QString &sessionId, const QString &reason);
    void serverRejectedCancel(qint64 amount);

signals:
    void currentModeChanged();
    void softConfigChanged();
    void hardSessionChanged();
    void softUnlocksChanged();
    void tokenBalanceChanged();
    void blockedAttemptsChanged();
    // After every change above, and whenever the account link, its mirror or the outbox changes, so that views
    // showing effectiveBalance() or isBalanceSyncing() read them again.
    void changed();

private:
    void loadState();
    void resyncHardTimerAfterWake();

    void setCurrentMode(FocusMode mode);
    void setHardSession(const std::optional<HardBlockSession> &session);
    void changeTokenBalance(qint64 balance);
    void changeSoftConfig(const SoftBlockConfig &config);

    QString appDisplayName(const QString &bundleId, const std::optional<QString> &fallback) const;
    void showNotification(const QString &title, const QString &body);
    void hideBlockedApps(const QSet<QString> &bundleIds);

    // Blocking decisions and shield triggers.
    void startObserving();
    void handleAppEvent(const RunningApplication &application);
    void countBlockedAttempt();
    void requestShield(const QString &name, const QIcon &icon, bool isWebBlock, std::function<bool()> shouldStay,
                       std::function<void()> onUnlock, std::function<void()> onDismiss);
    void quitBlockedApplication(const RunningApplication &application);
    // Whether the app's event comes from a process still closing after the shield's quit.
    bool isQuitting(const RunningApplication &application);
    // The shield triggers run again for the app in front and the site its browser shows.
    void recheckFront();
    // Reads the tab of the browser in front now and raises the shield over its site when that is
    // blocked (with onlyDomain, only when it shows that site).
    void shieldSiteInFront(const RunningApplication &front, const std::optional<QString> &onlyDomain);

    // Keeps every moment representable, whatever a stored length says.
    static QDateTime addSecondsClamped(const QDateTime &moment, qint64 seconds);

    // Soft side.
    static SoftBlockConfig rolledOver(SoftBlockConfig config);
    void finishSoftSessionIfNeeded();
    void armUnlockExpiry(const QString &key, const QDateTime &expiresAt);
    void unlockExpired(const QString &key);

    // Hard side.
    void endHardSession();
    void armHardTimer();
    void refundWithinGrace(const HardBlockSession &session);
    void instantReleaseViaServer(const HardBlockSession &session, InstantReleaseCompletion deliver);
    // The server's answer to an instant release, or none when the call failed.
    void instantReleaseAnswered(const HardBlockSession &session, const std::optional<QJsonObject> &answer,
                                const InstantReleaseCompletion &deliver);
    void finishInstantRelease(const HardBlockSession &session);

    FocusMode m_currentMode = FocusMode::awareness;
    SoftBlockConfig m_softConfig;
    std::optional<HardBlockSession> m_hardSession;
    QHash<QString, SoftUnlockEntry> m_softUnlocks;
    qint64 m_tokenBalance = 0;
    qint64 m_blockedAttempts = 0;
    // A quit app raises no shield from the processes that were asked to end, while they still run
    // and for at most quitGraceSeconds.
    struct QuitGrace
    {
        QDateTime until;
        QSet<ProcessId> processIds;
    };
    // Bundle id -> its grace; one entry per quit app.
    QHash<QString, QuitGrace> m_quitGrace;

    ScheduledTask m_hardTimer;
    QHash<QString, ScheduledTask> m_unlockExpiries;
};
