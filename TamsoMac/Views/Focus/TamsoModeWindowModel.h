#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <array>
#include <chrono>
#include <utility>

#include "platform/Scheduler.h"

class AppBlocker;
class QDateTime;

// What the focus-mode sheet edits while it is open, and the rules of its cards: the presets that the
// balance allows, which choice is selected, what is enabled, and what saving or starting a mode writes
// into the blocker. The sheet's widgets draw from here and call here; nothing reaches the blocker
// before the user saves or starts. One model per presentation of the sheet.
class TamsoModeWindowModel final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TamsoModeWindowModel)

public:
    // Soft unlock windows and hard session lengths offered as presets, in minutes.
    static constexpr std::array<qint64, 6> windowOptions {2, 5, 10, 15, 30, 60};
    static constexpr std::array<qint64, 4> durationOptions {60, 120, 240, 360};
    // How long the soft card's "saved!" mark stays after the last save.
    static constexpr std::chrono::milliseconds savedMarkDuration {1800};
    // How long the sheet stays after a hard session started, so the user sees it take hold.
    static constexpr std::chrono::milliseconds closeDelayAfterHardStart {600};

    // The custom editors' bounds that do not depend on the balance.
    static constexpr qint64 softCostMin = 10;
    static constexpr qint64 softCostDefault = 200;
    static constexpr qint64 softWindowMin = 1;
    static constexpr qint64 softWindowMax = 120;
    static constexpr qint64 softWindowDefault = 15;
    static constexpr qint64 hardStakeMin = 100;
    static constexpr qint64 hardStakeDefault = 500;
    static constexpr qint64 hardDurationMin = 30;
    static constexpr qint64 hardDurationMax = 1440;
    static constexpr qint64 hardDurationDefault = 120;

    // A share of the balance as a preset: p × balance truncated, cut down to a multiple of step, then
    // held between min and max (max first).
    static qint64 tier(double p, qint64 minimum, qint64 maximum, qint64 step, qint64 balance);
    static QList<qint64> softCostTiers(qint64 balance);
    static QList<qint64> hardStakeTiers(qint64 balance);
    // The highest soft cost the balance affords: half of it, or 10 for a balance under 20.
    static qint64 softCostCap(qint64 balance);
    // The largest stake the custom editor offers: the balance, but never under the minimum stake.
    static qint64 hardStakeMax(qint64 balance);

    // Whole minutes as the sheet writes a length: "45m", "1h 30m", "4h".
    static QString formatDuration(qint64 minutes);
    // The line under the title: the balance, or that it is still on its way.
    static QString balanceLine(qint64 balance, bool syncing);
    // "each open costs ×2 more: 150 → 300 → 600…" for a cost.
    static QString escalationHint(qint64 cost);

    // One row's choice: a preset's value or the custom editor's. The editor keeps its own value while a
    // preset is chosen, and the row takes it again once the editor is picked.
    struct Choice
    {
        qint64 value = 0;
        qint64 custom = 0;
        bool isCustom = false;

        // Each answers whether anything changed.
        bool selectPreset(qint64 preset);
        bool setCustom(qint64 newCustom);
        bool setIsCustom(bool on);

        bool operator==(const Choice &other) const = default;
    };

    explicit TamsoModeWindowModel(AppBlocker *blocker, QObject *parent = nullptr);
    ~TamsoModeWindowModel() override;

    AppBlocker *blocker() const { return m_blocker; }

    // The sheet came on screen: the soft settings from the blocker (the cost held to what the balance
    // affords), the stake at the first preset the balance covers. The rest keeps its initial values.
    void appear();
    // The sheet left the screen: nothing of it runs any more.
    void disappear();

    // The balance every figure is checked against, as the blocker reports it now.
    qint64 balance() const;

    // Soft card.
    const Choice &softCostChoice() const { return m_softCost; }
    const Choice &softWindowChoice() const { return m_softWindow; }
    const Choice &hardStakeChoice() const { return m_hardStake; }
    const Choice &hardDurationChoice() const { return m_hardDuration; }
    qint64 softCost() const { return m_softCost.value; }
    qint64 softCostCustom() const { return m_softCost.custom; }
    bool softCostIsCustom() const { return m_softCost.isCustom; }
    qint64 softWindow() const { return m_softWindow.value; }
    qint64 softWindowCustom() const { return m_softWindow.custom; }
    bool softWindowIsCustom() const { return m_softWindow.isCustom; }
    bool softSaved() const { return m_softSaved; }
    bool isSoftActive() const;
    // The cost or window differs from what the blocker holds.
    bool softHasChanges() const;
    // The save button shows while there is something to save, or while it says "saved!".
    bool softSaveButtonShown() const { return softHasChanges() || m_softSaved; }
    bool startSoftEnabled() const;

    // A preset chip: a cost above what the balance affords does nothing.
    void selectSoftCostTier(qint64 amount);
    void setSoftCostCustom(qint64 value);
    void setSoftCostIsCustom(bool isCustom);
    void selectSoftWindow(qint64 minutes);
    void setSoftWindowCustom(qint64 value);
    void setSoftWindowIsCustom(bool isCustom);

    // Writes the chosen cost (resetting the day's opens when it changed) and window into the blocker,
    // into a running soft session too, and shows "saved!" until savedMarkDuration after the last save.
    void commitSoftSave();
    // Blocks the tracked apps and sites at the chosen cost and window and starts soft mode.
    void startSoft();

    // Hard card.
    qint64 hardStake() const { return m_hardStake.value; }
    qint64 hardStakeCustom() const { return m_hardStake.custom; }
    bool hardStakeIsCustom() const { return m_hardStake.isCustom; }
    qint64 hardDuration() const { return m_hardDuration.value; }
    qint64 hardDurationCustom() const { return m_hardDuration.custom; }
    bool hardDurationIsCustom() const { return m_hardDuration.isCustom; }
    // The bonus the chosen length earns: none while a phone account is linked, as the server settles.
    qint64 hardBonusPercent() const;
    qint64 hardPayout() const;
    bool slideEnabled() const;

    // A preset chip: a stake above the balance does nothing.
    void selectHardStake(qint64 amount);
    void setHardStakeCustom(qint64 value);
    void setHardStakeIsCustom(bool isCustom);
    void selectHardDuration(qint64 minutes);
    void setHardDurationCustom(qint64 value);
    void setHardDurationIsCustom(bool isCustom);

    // Blocks the tracked sites, then stakes the chosen tokens on a session of the chosen length over the
    // tracked installed apps. False when the blocker refused; the sites stay blocked either way.
    bool startHard();

    // The hard slot shows the running session (rather than the idle card) at this moment.
    bool showsRunningHardCard(const QDateTime &now) const;
    // The awareness card's button: shown outside awareness, enabled unless a hard session is past its
    // grace period.
    bool awarenessButtonShown() const;
    bool awarenessButtonEnabled(const QDateTime &now) const;

    // The tracked apps that are installed, as (bundle id, name), in the blocker's order of installed apps.
    QList<std::pair<QString, QString>> socialApps() const;
    // What a session started now would block: distinct tracked installed apps, and the sites of the
    // current soft settings with the "Social" category added.
    qint64 blockedAppCount() const;
    qint64 blockedSiteCount() const;
    QString blockedSummaryText() const;

signals:
    // Any state above changed (the blocker's own changes come through its signals).
    void changed();

private:
    void changedIf(bool changedAny);
    void writeSoftSelection();
    void setSoftSaved(bool saved);

    AppBlocker *m_blocker;

    Choice m_softCost {200, 200, false};
    Choice m_softWindow {15, 15, false};
    bool m_softSaved = false;
    ScheduledTask m_softSavedTask;
    Choice m_hardStake {500, 500, false};
    Choice m_hardDuration {120, 120, false};
};
