#include "TamsoMac/Views/Onboarding/MacCinematicIntroView.h"

#include <algorithm>
#include <cmath>

#include "TamsoMac/Components/TamsoAnimatedBackground.h"
#include "TamsoMac/Core/MacAvatarStore.h"
#include "TamsoMac/Core/MacFounderNoteComposer.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Views/Onboarding/MacAvatarPickScene.h"
#include "TamsoMac/Views/Onboarding/MacFlowProgressDots.h"
#include "TamsoMac/Views/Onboarding/MacFounderNoteScene.h"
#include "TamsoMac/Views/Onboarding/MacHowItWorksScene.h"
#include "TamsoMac/Views/Onboarding/MacIntroAnswers.h"
#include "TamsoMac/Views/Onboarding/MacProjectionScene.h"
#include "TamsoMac/Views/Onboarding/MacPromiseScene.h"
#include "TamsoMac/Views/Onboarding/MacQuestionScene.h"
#include "TamsoMac/Views/Onboarding/MacQuizScene.h"
#include "TamsoMac/Views/Onboarding/MacRevealScene.h"
#include "platform/Scheduler.h"

int rawValue(IntroScene scene)
{
    return static_cast<int>(scene);
}

std::optional<IntroScene> introSceneFromRawValue(int rawValue)
{
    if (rawValue < 0 || rawValue > 7)
        return std::nullopt;
    return static_cast<IntroScene>(rawValue);
}

namespace {

QList<QColor> defaultBlobColors()
{
    const auto &trio = AppColors::defaultBlobTrio();
    return {trio.begin(), trio.end()};
}

} // namespace

MacCinematicIntroView::MacCinematicIntroView(Action onFinish, QWidget *parent)
    : QWidget(parent)
    , m_onFinish(std::move(onFinish))
    , m_answers(new MacIntroAnswers(this))
    , m_background(new TamsoAnimatedBackground(defaultBlobColors(), 1.0, false, this))
    , m_dots(nullptr)
    , m_transitionTicker(this, std::chrono::milliseconds(16))
{
    setObjectName(QStringLiteral("MacCinematicIntroView"));
    m_sceneWidget = makeScene(m_scene);
    // Above every scene, and never in the way of a click.
    m_dots = new MacFlowProgressDots(dotsTotal, flowStep(), this);
    m_dots->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dots->raise();
    connect(m_answers, &MacIntroAnswers::quizStepChanged, this, [this] { m_dots->setCurrent(flowStep()); });
    m_transitionTicker.setTick([this] { stepTransition(); });
}

MacCinematicIntroView::~MacCinematicIntroView() = default;

int MacCinematicIntroView::flowStep(IntroScene scene, int quizStep)
{
    switch (scene) {
    case IntroScene::question:
        return 0;
    case IntroScene::promise:
        return 1;
    case IntroScene::avatarPick:
        return 2;
    case IntroScene::quiz:
        return 3 + std::clamp(quizStep, 0, 3);
    case IntroScene::reveal:
        return 7;
    case IntroScene::projection:
        return 8;
    case IntroScene::howItWorks:
        return 9;
    case IntroScene::founderNote:
        return 10;
    }
    return 0;
}

int MacCinematicIntroView::flowStep() const
{
    return flowStep(m_scene, m_answers->quizStep());
}

const MacTimeReport &MacCinematicIntroView::shownReport() const
{
    return m_report ? *m_report : MacTimeReport::fallback();
}

MacIntroSceneWidget *MacCinematicIntroView::makeScene(IntroScene scene)
{
    MacIntroSceneWidget *widget = nullptr;
    switch (scene) {
    case IntroScene::question:
        widget = new MacQuestionScene([this] { advance(IntroScene::promise); }, this);
        break;
    case IntroScene::promise:
        widget = new MacPromiseScene([this] { advance(IntroScene::avatarPick); }, this);
        break;
    case IntroScene::avatarPick:
        widget = new MacAvatarPickScene([this] { advance(IntroScene::quiz); }, MacAvatarStore::shared(), this);
        break;
    case IntroScene::quiz:
        widget = new MacQuizScene(
            m_answers, [this] { finishQuiz(); }, this);
        break;
    case IntroScene::reveal:
        widget = new MacRevealScene(
            shownReport(), [this] { advance(IntroScene::projection); }, this);
        break;
    case IntroScene::projection:
        widget = new MacProjectionScene(
            shownReport(), [this] { advance(IntroScene::howItWorks); }, this);
        break;
    case IntroScene::howItWorks:
        widget = new MacHowItWorksScene([this] { advance(IntroScene::founderNote); }, this);
        break;
    case IntroScene::founderNote: {
        // Composed afresh from the answers as they stand; the same answers give the same note.
        const MacFounderNote note = MacFounderNoteComposer::compose(int(std::trunc(m_answers->age())),
                                                                    m_answers->toxicApps(), m_answers->whys());
        widget = new MacFounderNoteScene(
            note,
            [this] {
                if (m_onFinish)
                    m_onFinish();
            },
            this);
        break;
    }
    }
    widget->setGeometry(rect());
    return widget;
}

void MacCinematicIntroView::advance(IntroScene target)
{
    // Only a scene's own continuation moves on; asking again for the scene on screen is a repeat.
    if (target == m_scene)
        return;
    m_scene = target;

    // A change still fading out is cut short: only two scenes are ever on screen together.
    delete m_outgoing;
    m_outgoing = m_sceneWidget;
    m_outgoing->sceneWillDisappear();
    m_outgoing->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_sceneWidget = makeScene(target);
    m_transition.setValue(0);
    m_transition.animate(1, FrameTicker::monotonicSeconds(), sceneChangeSeconds, AnimatedValue::Curve::easeInOut);
    MacIntroSceneWidget::setFadeOpacity(m_sceneWidget, 0);
    MacIntroSceneWidget::setFadeOpacity(m_outgoing, 1);
    m_sceneWidget->show();
    stepTransition();
    m_dots->raise();
    m_dots->setCurrent(flowStep());
    m_transitionTicker.setRunning(true);
    m_transitionEnd.cancel();
    m_transitionEnd = Scheduler::current().after(std::chrono::milliseconds(qRound64(sceneChangeSeconds * 1000)), this,
                                                 [this] { finishTransition(); });
}

void MacCinematicIntroView::stepTransition()
{
    const qreal progress = std::clamp(m_transition.value(FrameTicker::monotonicSeconds()), 0.0, 1.0);
    MacIntroSceneWidget::setFadeOpacity(m_sceneWidget, progress);
    MacIntroSceneWidget::setFadeOpacity(m_outgoing, 1 - progress);
}

void MacCinematicIntroView::finishTransition()
{
    m_transitionTicker.setRunning(false);
    delete m_outgoing;
    // Drawing through an effect costs an extra pass; a scene at rest draws directly.
    m_sceneWidget->setGraphicsEffect(nullptr);
}

void MacCinematicIntroView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_transitionTicker.setShown(true);
}

void MacCinematicIntroView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_transitionTicker.setShown(false);
}

void MacCinematicIntroView::finishQuiz()
{
    // The report holds the answers as they are when the quiz ends, and is built only here.
    m_report = MacTimeReport(int(std::trunc(m_answers->age())), hours(m_answers->screenTime()), m_answers->whys(),
                             m_answers->toxicApps());
    advance(IntroScene::reveal);
}

void MacCinematicIntroView::placeDots()
{
    m_dots->move(width() - dotsTrailingInset - m_dots->width(), dotsTopInset);
}

void MacCinematicIntroView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_background->setGeometry(rect());
    if (m_sceneWidget)
        m_sceneWidget->setGeometry(rect());
    if (m_outgoing)
        m_outgoing->setGeometry(rect());
    placeDots();
}
