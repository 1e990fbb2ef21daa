#include "TamsoMac/Core/MacWelcomeDialogManager.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>

#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "platform/Clock.h"
#include "platform/SharedInstances.h"
#include "platform/UserDefaults.h"

using namespace std::chrono_literals;

namespace {

constexpr auto kTemporaryMessageDuration = 5s;

} // namespace

MacWelcomeDialogManager::MacWelcomeDialogManager()
{
    UserDefaults *defaults = UserDefaults::standard();
    if (!defaults->contains(firstUseDateKey))
        defaults->set(firstUseDateKey, Clock::current().now());

    const bool hasSeen = defaults->boolValue(hasSeenKey);
    if (MacAccountManager::shared()->linkedUid()) {
        // Linked during onboarding: the phone app already taught all of this.
        defaults->set(hasSeenKey, true);
        m_isActive = false;
    } else {
        m_isActive = !hasSeen && isFirstLaunchDay();
    }

    // The handler runs on a later turn, once the account manager has finished its change.
    connect(MacAccountManager::shared(), &MacAccountManager::linkedUidChanged, this,
            [this] { Scheduler::current().post(this, [this] { accountChanged(); }); });

    if (m_isActive && !restoreStep()) {
        defaults->remove(stepKey);
        defaults->remove(stepDateKey);
    }
}

MacWelcomeDialogManager *MacWelcomeDialogManager::shared()
{
    return SharedInstances::get<MacWelcomeDialogManager>();
}

std::optional<MacWelcomeDialogManager::Step> MacWelcomeDialogManager::stepFromRawValue(qint64 rawValue)
{
    if (rawValue < 0 || rawValue > 5)
        return std::nullopt;
    return static_cast<Step>(rawValue);
}

const QList<MacWelcomeDialogManager::Step> &MacWelcomeDialogManager::allSteps()
{
    static const QList<Step> steps
        = {Step::welcome, Step::moodDemo, Step::tokensExplained, Step::swipePrompt, Step::claimPrompt, Step::done};
    return steps;
}

bool MacWelcomeDialogManager::restoreStep()
{
    UserDefaults *defaults = UserDefaults::standard();
    const QString firstStep = QStringLiteral("the tutorial's first step");
    const std::optional<Step> step = defaults->load<Step>(
        stepKey,
        [](const QVariant &v) {
            return v.typeId() == QMetaType::LongLong ? stepFromRawValue(v.toLongLong()) : std::nullopt;
        },
        firstStep);
    const std::optional<QDateTime> stepDate = defaults->date(stepDateKey, firstStep);
    const std::optional<QDateTime> firstUse = defaults->date(firstUseDateKey, QStringLiteral("no first day of use"));
    if (!step || !stepDate || !firstUse || stepDate->toLocalTime().date() != firstUse->toLocalTime().date())
        return false;
    m_currentStep = *step;
    return true;
}

MacWelcomeDialogManager::StepContent MacWelcomeDialogManager::content() const
{
    const auto text = [](const char16_t *key) { return tamsoText(QString::fromUtf16(key)); };
    switch (m_currentStep) {
    case Step::welcome:
        return {text(u"Hey! I'm a little version of you that lives here 👋"), text(u"continue"), false};
    case Step::moodDemo: {
        const size_t tried = m_triedMoods.size();
        if (tried == 0)
            return {text(u"The more we scroll, the sadder I get. Try it:"), std::nullopt, true};
        if (tried < 4)
            return {text(u"See the difference? Try all four 👆"), std::nullopt, true};
        return {text(u"See? Less scrolling, happier me 😊"), text(u"I see!"), true};
    }
    case Step::tokensExplained:
        return {text(u"We get 1,440 tokens each day. Every minute on socials costs one. Claim daily to keep them 🪙"),
                text(u"Let's keep them!"), false};
    case Step::swipePrompt:
        return {text(u"Our welcome tokens are on the yesterday card — drag it open to the right 👉"), std::nullopt,
                false};
    case Step::claimPrompt:
        return {text(u"Now tap the button — let's make our first claim!"), std::nullopt, false};
    case Step::done:
        return {text(u"We're all set! 🏆 Let's go!"), text(u"Let's go"), false};
    }
    return {};
}

void MacWelcomeDialogManager::advance()
{
    if (!m_isActive)
        return;
    const std::optional<Step> next = stepFromRawValue(rawValue(m_currentStep) + 1);
    if (!next) {
        complete();
        return;
    }
    if (m_currentStep == Step::moodDemo)
        clearDemoMood();
    setCurrentStep(*next);
    persistStep();
}

void MacWelcomeDialogManager::complete()
{
    UserDefaults *defaults = UserDefaults::standard();
    defaults->set(hasSeenKey, true);
    defaults->remove(stepKey);
    defaults->remove(stepDateKey);
    clearTemporaryMessage();
    setActive(false);
    clearDemoMood();
}

void MacWelcomeDialogManager::didSwipeToYesterday()
{
    if (!m_isActive || m_currentStep != Step::swipePrompt)
        return;
    if (m_wrongActionCount != 0) {
        m_wrongActionCount = 0;
        emit wrongActionCountChanged();
    }
    clearTemporaryMessage();
    advance();
}

void MacWelcomeDialogManager::didCompleteClaim()
{
    if (!m_isActive || rawValue(m_currentStep) > rawValue(Step::claimPrompt))
        return;
    clearDemoMood();
    clearTemporaryMessage();
    setCurrentStep(Step::done);
    persistStep();
}

void MacWelcomeDialogManager::setDemoMood(MacAvatarFrame mood)
{
    if (m_demoMood != mood) {
        m_demoMood = mood;
        emit demoMoodChanged();
    }
    if (m_triedMoods.insert(mood).second)
        emit triedMoodsChanged();
}

void MacWelcomeDialogManager::setTemporaryMessage(const QString &text)
{
    m_temporaryMessageTask.cancel();
    m_temporaryMessage = text;
    emit temporaryMessageChanged();
    m_temporaryMessageTask = Scheduler::current().after(kTemporaryMessageDuration, this, [this] {
        m_temporaryMessage.reset();
        emit temporaryMessageChanged();
    });
}

QString MacWelcomeDialogManager::wrongActionPhrase()
{
    const QStringList &pool = wrongSwipePhrases();
    const qsizetype index = std::min<qsizetype>(m_wrongActionCount, pool.size() - 1);
    ++m_wrongActionCount;
    emit wrongActionCountChanged();
    return tamsoText(pool.at(index));
}

QString MacWelcomeDialogManager::earlySwipePhrase()
{
    const QStringList &pool = earlySwipePhrases();
    const qsizetype index = std::min<qsizetype>(m_earlySwipeCount, pool.size() - 1);
    ++m_earlySwipeCount;
    emit earlySwipeCountChanged();
    return tamsoText(pool.at(index));
}

QString MacWelcomeDialogManager::blockedTapPhrase()
{
    ++m_blockedTapCount;
    emit blockedTapCountChanged();
    const qsizetype n = m_blockedTapCount;
    const QStringList &friendly = blockedTapFriendlyPhrases();
    if (n <= friendly.size())
        return tamsoText(friendly.at((n - 1) % friendly.size()));
    const QStringList &annoyed = blockedTapAnnoyedPhrases();
    return tamsoText(annoyed.at((n - 1 - friendly.size()) % annoyed.size()));
}

bool MacWelcomeDialogManager::isFirstLaunchDay()
{
    const std::optional<QDateTime> firstUse
        = UserDefaults::standard()->date(firstUseDateKey, QStringLiteral("no first day of use"));
    return firstUse && firstUse->toLocalTime().date() == Clock::current().now().toLocalTime().date();
}

void MacWelcomeDialogManager::persistStep()
{
    UserDefaults *defaults = UserDefaults::standard();
    defaults->set(stepKey, qint64(rawValue(m_currentStep)));
    if (!defaults->contains(stepDateKey))
        defaults->set(stepDateKey, Clock::current().now());
}

void MacWelcomeDialogManager::setCurrentStep(Step step)
{
    if (m_currentStep == step)
        return;
    m_currentStep = step;
    emit currentStepChanged();
}

void MacWelcomeDialogManager::setActive(bool active)
{
    if (m_isActive == active)
        return;
    m_isActive = active;
    emit isActiveChanged();
}

void MacWelcomeDialogManager::clearDemoMood()
{
    if (!m_demoMood)
        return;
    m_demoMood.reset();
    emit demoMoodChanged();
}

void MacWelcomeDialogManager::clearTemporaryMessage()
{
    m_temporaryMessageTask.cancel();
    if (!m_temporaryMessage)
        return;
    m_temporaryMessage.reset();
    emit temporaryMessageChanged();
}

void MacWelcomeDialogManager::accountChanged()
{
    if (m_isActive && MacAccountManager::shared()->linkedUid())
        complete();
}

const QStringList &MacWelcomeDialogManager::wrongSwipePhrases()
{
    static const QStringList pool = {
        QStringLiteral("Other way! Drag the card to the RIGHT 👉"),
        QStringLiteral("Drag right — yesterday slides in from the left 👉"),
        QStringLiteral("Are we trolling ourselves? 😂"),
        QStringLiteral("I'll wait… drag right whenever we're ready 👉"),
        QStringLiteral("Still here. Still dragging right. 👉"),
    };
    return pool;
}

const QStringList &MacWelcomeDialogManager::earlySwipePhrases()
{
    static const QStringList pool = {
        QStringLiteral("Hey, not yet! Let me finish 😅"),    QStringLiteral("Hold on, we're not done!"),
        QStringLiteral("Easy there, speedrunner 🏃"),        QStringLiteral("Almost… hear me out first"),
        QStringLiteral("Patience… we'll get there 🧘"),
    };
    return pool;
}

const QStringList &MacWelcomeDialogManager::blockedTapFriendlyPhrases()
{
    static const QStringList pool = {
        QStringLiteral("Ooh, we'll get to that — let me finish first 😊"),
        QStringLiteral("That part's coming up! Stick with me 👀"),
        QStringLiteral("Patience — I'm walking us through this 🌱"),
        QStringLiteral("Let me show us around first, then it's all ours ✨"),
        QStringLiteral("Almost there — just hear me out 💚"),
        QStringLiteral("We'll tap that together in a sec, promise 🤝"),
    };
    return pool;
}

const QStringList &MacWelcomeDialogManager::blockedTapAnnoyedPhrases()
{
    static const QStringList pool = {
        QStringLiteral("Okay, someone's curious 😅 one more sec!"),
        QStringLiteral("We're a button-mashing duo, huh 😂 let me finish!"),
        QStringLiteral("I love the energy… but it's still my turn 🙃"),
        QStringLiteral("You're testing me (lovingly) 😤 almost done!"),
        QStringLiteral("Deep breath — I'll wrap up before you know it 🧘"),
    };
    return pool;
}
