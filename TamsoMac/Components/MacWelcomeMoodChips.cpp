#include "TamsoMac/Components/MacWelcomeMoodChips.h"

#include <QAbstractButton>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Core/MacWelcomeDialogManager.h"
#include "TamsoMac/Helpers/AppFonts.h"

using GlassPainting::mix;

namespace {

constexpr qreal kFontSize = 13;
constexpr qreal kPadX = 10;
constexpr qreal kPadY = 6;
constexpr std::chrono::milliseconds kFrameInterval {16};
// When a chip whose look is settled last changed.
constexpr double kLongAgo = -std::numeric_limits<double>::infinity();

class MoodChipButton final : public QAbstractButton
{
public:
    MoodChipButton(const QString &label, MacAvatarFrame mood, MacWelcomeMoodChips *chips)
        : QAbstractButton(chips)
        , m_mood(mood)
        , m_chips(chips)
        , m_shownTried(isTried())
    {
        setText(label);
        setCursor(Qt::PointingHandCursor);
        setFont(appFont(QStringLiteral("Outfit-Medium"), kFontSize));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return QSizeF(metrics.horizontalAdvance(text()) + 2 * kPadX, metrics.height() + 2 * kPadY).toSize();
    }

    bool isTried() const
    {
        const auto &tried = MacWelcomeDialogManager::shared()->triedMoods();
        return tried.find(m_mood) != tried.end();
    }

    // Follows the model; the look changes over a fifth of a second when animate, else at once.
    void syncTried(bool animate)
    {
        if (isTried() == m_shownTried)
            return;
        m_shownTried = !m_shownTried;
        m_changedAt = animate ? FrameTicker::monotonicSeconds() : kLongAgo;
        update();
    }
    void finishChange() { m_changedAt = kLongAgo; }

    double sinceChange() const { return FrameTicker::monotonicSeconds() - m_changedAt; }
    bool isChanging() const { return sinceChange() < MacWelcomeMoodChips::triedFadeSeconds; }
    qreal triedAmount() const { return MacWelcomeMoodChips::triedAmount(m_shownTried, sinceChange()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal tried = triedAmount();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        QPainterPath capsule;
        capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
        QColor untriedFill(Qt::white);
        untriedFill.setAlphaF(0.08f);
        QColor triedFill = m_chips->accent();
        triedFill.setAlphaF(0.4f);
        painter.fillPath(capsule, mix(untriedFill, triedFill, tried));
        const qreal border = MacWelcomeMoodChips::borderOpacity(false, m_chips->pulse()) * (1 - tried);
        if (border > 0) {
            QColor stroke = m_chips->accent();
            stroke.setAlphaF(float(border));
            painter.setPen(QPen(stroke, 1.5));
            painter.drawPath(capsule);
        }
        painter.setPen(QColor::fromRgbF(1, 1, 1, float(0.6 + 0.4 * tried)));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }

private:
    MacAvatarFrame m_mood;
    MacWelcomeMoodChips *m_chips;
    bool m_shownTried;
    double m_changedAt = kLongAgo;
};

} // namespace

const QList<MacWelcomeMoodChips::Chip> &MacWelcomeMoodChips::chips()
{
    static const QList<Chip> table = {
        {QStringLiteral("30m"), MacAvatarFrame::bigJoy},
        {QStringLiteral("1.5h"), MacAvatarFrame::mildHappy},
        {QStringLiteral("3h"), MacAvatarFrame::mildSad},
        {QStringLiteral("5h"), MacAvatarFrame::deepSad},
    };
    return table;
}

MacWelcomeMoodChips::MacWelcomeMoodChips(const QColor &accent, QWidget *parent)
    : QWidget(parent)
    , m_accent(accent)
    , m_pulseAnimation(new QVariantAnimation(this))
    , m_ticker(this, kFrameInterval)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addStretch(1);
    for (const Chip &chip : chips()) {
        auto *button = new MoodChipButton(chip.label, chip.mood, this);
        connect(button, &QAbstractButton::clicked, this, [this, mood = chip.mood] { chipClicked(mood); });
        layout->addWidget(button, 0, Qt::AlignVCenter);
        m_buttons.append(button);
    }
    layout->addStretch(1);

    MacWelcomeDialogManager *manager = MacWelcomeDialogManager::shared();
    connect(manager, &MacWelcomeDialogManager::triedMoodsChanged, this, &MacWelcomeMoodChips::triedMoodsChanged);
    m_ticker.setTick([this] { tick(); });

    // The breath is a pure function of the time since the chips came on screen.
    m_pulseAnimation->setStartValue(0.0);
    m_pulseAnimation->setEndValue(2 * pulseHalfPeriod);
    m_pulseAnimation->setDuration(int(2 * pulseHalfPeriod * 1000));
    m_pulseAnimation->setLoopCount(-1);
    connect(m_pulseAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_pulse = pulseAt(value.toDouble());
        for (QAbstractButton *button : std::as_const(m_buttons))
            button->update();
    });
}

QAbstractButton *MacWelcomeMoodChips::chipButton(MacAvatarFrame mood) const
{
    for (qsizetype i = 0; i < chips().size(); ++i) {
        if (chips().at(i).mood == mood)
            return m_buttons.at(i);
    }
    return nullptr;
}

qreal MacWelcomeMoodChips::borderOpacity(bool tried, qreal pulse)
{
    if (tried)
        return 0;
    return pulseLow + (pulseHigh - pulseLow) * std::clamp(pulse, 0.0, 1.0);
}

qreal MacWelcomeMoodChips::triedAmount(bool tried, double secondsSinceChange)
{
    const qreal progress = std::clamp(secondsSinceChange / triedFadeSeconds, 0.0, 1.0);
    const qreal eased = QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(progress);
    return tried ? eased : 1 - eased;
}

qreal MacWelcomeMoodChips::triedAmount(MacAvatarFrame mood) const
{
    const auto *button = static_cast<const MoodChipButton *>(chipButton(mood));
    return button ? button->triedAmount() : 0;
}

qreal MacWelcomeMoodChips::pulseAt(double seconds)
{
    // Ease in and out on each half: a cosine from low to high over one half period, and back.
    return (1 - std::cos(std::numbers::pi * seconds / pulseHalfPeriod)) / 2;
}

void MacWelcomeMoodChips::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_pulseAnimation->start();
    m_ticker.setShown(true);
}

void MacWelcomeMoodChips::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_pulseAnimation->stop();
    m_ticker.setShown(false);
    // Off screen a change is pointless: it is over.
    for (QAbstractButton *button : std::as_const(m_buttons))
        static_cast<MoodChipButton *>(button)->finishChange();
    m_ticker.setRunning(false);
}

void MacWelcomeMoodChips::chipClicked(MacAvatarFrame mood)
{
    MacWelcomeDialogManager *manager = MacWelcomeDialogManager::shared();
    if (!manager->isActive() || manager->currentStep() != MacWelcomeDialogManager::Step::moodDemo)
        return;
    manager->setDemoMood(mood);
    emit moodTapped(mood);
}

void MacWelcomeMoodChips::triedMoodsChanged()
{
    for (QAbstractButton *button : std::as_const(m_buttons))
        static_cast<MoodChipButton *>(button)->syncTried(isVisible());
    tick();
}

void MacWelcomeMoodChips::tick()
{
    bool changing = false;
    for (QAbstractButton *button : std::as_const(m_buttons)) {
        auto *chip = static_cast<MoodChipButton *>(button);
        changing = changing || chip->isChanging();
        chip->update();
    }
    m_ticker.setRunning(changing);
}
