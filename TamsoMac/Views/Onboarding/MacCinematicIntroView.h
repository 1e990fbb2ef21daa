#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include "TamsoMac/Components/AnimatedValue.h"
#include "TamsoMac/Components/FrameTicker.h"
#include "TamsoMac/Models/MacTimeReport.h"
#include "platform/Scheduler.h"

class MacFlowProgressDots;
class MacIntroAnswers;
class MacIntroSceneWidget;
class TamsoAnimatedBackground;

// The eight scenes of the introduction, in the order they are shown.
enum class IntroScene { question = 0, promise, avatarPick, quiz, reveal, projection, howItWorks, founderNote };

int rawValue(IntroScene scene);
// None for a value outside 0...7.
std::optional<IntroScene> introSceneFromRawValue(int rawValue);

// The full-window introduction a new user sees on the first run: eight scenes one at a time, from the
// opening question through the quiz and the personal time report to the founder's note, over the
// animated background, with the progress dots in the top-trailing corner. It owns the quiz's answers
// and the report built from them; scenes only move forward, each through its own continuation, with a
// cross-fade. Leaving the last scene calls onFinish, once per use of its button; the host then removes
// the introduction, with deleteLater(), since the call comes from inside the button's click.
class MacCinematicIntroView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacCinematicIntroView)

public:
    using Action = std::function<void()>;

    static constexpr int dotsTotal = 14;
    static constexpr double sceneChangeSeconds = 0.45;
    // The dots' place: this far from the trailing edge and from the top.
    static constexpr int dotsTrailingInset = 20;
    static constexpr int dotsTopInset = 24;

    explicit MacCinematicIntroView(Action onFinish, QWidget *parent = nullptr);
    ~MacCinematicIntroView() override;

    IntroScene scene() const { return m_scene; }
    // The highlighted dot for a scene and quiz page: 0 to 10 (the onboarding pages that follow take
    // 11 to 13).
    static int flowStep(IntroScene scene, int quizStep);
    int flowStep() const;

    // The quiz's answers and page.
    MacIntroAnswers *answers() const { return m_answers; }
    // Set once, when the quiz ends.
    const std::optional<MacTimeReport> &report() const { return m_report; }
    // The report the reveal and projection scenes show: the quiz's, or the fallback before there is one.
    const MacTimeReport &shownReport() const;

    // The scene on screen (the incoming one during a change).
    MacIntroSceneWidget *sceneWidget() const { return m_sceneWidget; }
    MacFlowProgressDots *progressDots() const { return m_dots; }
    TamsoAnimatedBackground *background() const { return m_background; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void advance(IntroScene target);
    MacIntroSceneWidget *makeScene(IntroScene scene);
    void finishQuiz();
    void stepTransition();
    void finishTransition();
    void placeDots();

    Action m_onFinish;
    IntroScene m_scene = IntroScene::question;
    MacIntroAnswers *m_answers;
    std::optional<MacTimeReport> m_report;

    TamsoAnimatedBackground *m_background;
    MacIntroSceneWidget *m_sceneWidget = nullptr;
    QPointer<MacIntroSceneWidget> m_outgoing;
    MacFlowProgressDots *m_dots;
    AnimatedValue m_transition {1};
    FrameTicker m_transitionTicker;
    ScheduledTask m_transitionEnd;
};
