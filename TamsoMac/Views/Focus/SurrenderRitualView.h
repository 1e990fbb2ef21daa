#pragma once

#include <QColor>
#include <QDateTime>
#include <QEasingCurve>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

#include "TamsoMac/Components/FrameTicker.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Models/HardBlockSession.h"
#include "platform/Scheduler.h"

class QAbstractButton;
class QLabel;
class PlainLabel;
class SurrenderBreathingCircle;

// The sheet between the user and the surrender of a running hard session. It slows the decision down
// in three stages: two guided breathing cycles that cannot be skipped, a reality check of what is
// staked and how far the session has come (with a prominent way back), and a circle to press and hold
// for three seconds. Only a completed hold surrenders. Below the stages, on each of them, the paid
// instant release ends the session at once for a second stake.
//
// Every delay runs on the Scheduler with this view as its context, so nothing of it runs once the
// view is gone.
class SurrenderRitualView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SurrenderRitualView)

public:
    static const QSize sheetSize;

    enum class Stage { breath = 0, reality = 1, hold = 2 };
    enum class BreathPhase { inhale1, inhale2, exhale, pause };

    struct PhaseTiming
    {
        std::chrono::milliseconds duration;
        // The screen-text key.
        QString label;
        // The circle's scale when the phase ends, and how it gets there.
        double targetScale = 1;
        QEasingCurve::Type curve = QEasingCurve::OutQuad;
    };
    static PhaseTiming phaseTiming(BreathPhase phase);
    static constexpr std::chrono::milliseconds cycleDuration {9000};
    static constexpr int cycles = 2;
    static constexpr std::chrono::milliseconds breathTick {80};
    static constexpr std::chrono::milliseconds pauseBeforeReality {400};
    static constexpr std::chrono::milliseconds holdTick {50};
    static constexpr std::chrono::milliseconds holdDuration {3000};
    static constexpr std::chrono::milliseconds closeAfterConfirm {180};
    static constexpr std::chrono::milliseconds instantArmDuration {3000};

    // Why an instant release was refused.
    struct InstantError
    {
        enum class Kind { cooldown, other, disabled, insufficientBalance, network };
        Kind kind = Kind::other;
        // cooldown: when the quota refills, seconds since 1970, and the quota's period.
        double availableAt = 0;
        QString level;
        // other: the server's reason, kept but not shown.
        QString reason;

        bool operator==(const InstantError &other) const = default;
    };
    // The refusal an answer means; none for success and for a session that is already gone.
    static std::optional<InstantError> instantErrorFor(const AppBlocker::InstantReleaseResult &result);
    static QString instantErrorMessage(const InstantError &error, qint64 stake, double nowSeconds);
    // "instant release · x2 (500 tokens)", or the armed "tap again to confirm · x2 (500 tokens)".
    static QString instantLinkText(bool armed, qint64 stake);

    // How far the session has come (whole percent, 0 to 100) and the whole minutes left, at a moment.
    static qint64 percentComplete(const HardBlockSession &session, const QDateTime &now);
    static qint64 minutesLeft(const HardBlockSession &session, const QDateTime &now);

    // onConfirmSurrender runs at most once, when the hold completes.
    SurrenderRitualView(const HardBlockSession &sessionSnapshot, const QColor &auraColor,
                        std::function<void()> onConfirmSurrender, AppBlocker *blocker, QWidget *parent = nullptr);
    ~SurrenderRitualView() override;

    const HardBlockSession &sessionSnapshot() const { return m_session; }
    Stage stage() const { return m_stage; }
    BreathPhase breathPhase() const { return m_breathPhase; }
    double breathScale() const;
    double breathProgress() const { return m_breathProgress; }
    // The hold ring's fill as the hold stands (0 right after a release, while the ring runs back).
    double holdProgress() const { return m_holdProgress; }
    // The ring as drawn now, mid-run-back too.
    double shownHoldProgress() const;
    bool isHolding() const { return m_isHolding; }
    bool didConfirm() const { return m_didConfirm; }
    bool instantPending() const { return m_instantPending; }
    bool instantInFlight() const { return m_instantInFlight; }
    const std::optional<InstantError> &instantError() const { return m_instantError; }
    // What the instant-release slot shows now: the refusal, the link's text, or nothing.
    QString instantSlotText() const;
    bool instantLinkShown() const;
    // The reality stage's two lines as they read now.
    QString stakeRowText() const;
    QString progressRowText() const;

    // The user's actions, as the buttons and the hold circle perform them.
    void waitInstead();
    void goToHold();
    void goBack();
    void pressHold();
    void releaseHold();
    void clickInstantRelease();

    QAbstractButton *waitButton() const { return m_waitButton; }
    QAbstractButton *releaseAnywayButton() const { return m_releaseAnyway; }
    QAbstractButton *goBackButton() const { return m_goBack; }
    QAbstractButton *instantLink() const { return m_instantLink; }
    QWidget *holdCircle() const { return m_holdCircle; }

signals:
    // The ritual is over (not sent when it sits in a sheet: the sheet closes instead).
    void dismissRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *buildIndicator();
    QWidget *buildBreathStage();
    QWidget *buildRealityStage();
    QWidget *buildHoldStage();
    QWidget *buildInstantSlot();

    void dismiss();
    void setStage(Stage stage);
    void startBreathing();
    void startPhase(int index);
    void breathTickFired();
    void holdTickFired();
    void performInstantRelease();
    void instantReleaseAnswered(const AppBlocker::InstantReleaseResult &result);
    void refresh();
    void frame();

    HardBlockSession m_session;
    QColor m_auraColor;
    std::function<void()> m_onConfirmSurrender;
    AppBlocker *m_blocker;

    Stage m_stage = Stage::breath;
    BreathPhase m_breathPhase = BreathPhase::inhale1;
    double m_breathProgress = 0;
    // The circle's current motion: from a scale to the phase's target along its curve.
    double m_scaleFrom = 0.5;
    double m_scaleTo = 0.5;
    double m_scaleStart = 0;
    double m_scaleSeconds = 0;
    QEasingCurve::Type m_scaleCurve = QEasingCurve::OutQuad;
    int m_phaseIndex = -1;
    std::chrono::milliseconds m_breathStart {0};
    std::chrono::milliseconds m_phaseStart {0};
    bool m_breathingStarted = false;
    ScheduledTask m_breathTask;

    double m_holdProgress = 0;
    bool m_isHolding = false;
    bool m_didConfirm = false;
    std::chrono::milliseconds m_holdStart {0};
    ScheduledTask m_holdTask;
    // The ring running back after a release.
    double m_runBackFrom = 0;
    double m_runBackStart = -1;

    bool m_instantPending = false;
    bool m_instantInFlight = false;
    std::optional<InstantError> m_instantError;

    bool m_dismissed = false;

    // The stage content moving in: start of the move (monotonic seconds) and its length; the stage it
    // replaces fades out on the same clock.
    double m_transitionStart = -1;
    double m_transitionSeconds = 0.3;
    Stage m_previousStage = Stage::breath;

    QWidget *m_indicator = nullptr;
    QWidget *m_stageArea = nullptr;
    QWidget *m_stages[3] = {};
    PlainLabel *m_phaseLabel = nullptr;
    SurrenderBreathingCircle *m_circle = nullptr;
    QWidget *m_breathBar = nullptr;
    QLabel *m_stakeRow = nullptr;
    QLabel *m_progressRow = nullptr;
    QAbstractButton *m_waitButton = nullptr;
    QAbstractButton *m_releaseAnyway = nullptr;
    QWidget *m_holdCircle = nullptr;
    PlainLabel *m_holdCaption = nullptr;
    QAbstractButton *m_goBack = nullptr;
    QWidget *m_slot = nullptr;
    PlainLabel *m_instantMessage = nullptr;
    QAbstractButton *m_instantLink = nullptr;
    FrameTicker m_ticker;
};
