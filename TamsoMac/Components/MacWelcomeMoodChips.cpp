#include "TamsoMac/Components/MacWelcomeMoodChips.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

#include "TamsoMac/Core/MacWelcomeDialogManager.h"
#include "TamsoMac/Helpers/AppFonts.h"

namespace {

constexpr qreal kFontSize = 13;
constexpr qreal kPadX = 10;
constexpr qreal kPadY = 6;

class MoodChipButton final : public QAbstractButton
{
public:
    MoodChipButton(const QString &label, MacAvatarFrame mood, MacWelcomeMoodChips *chips)
        : QAbstractButton(chips)
        , m_mood(mood)
        , m_chips(chips)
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

protected:
    void paintEvent(QPaintEvent *) override
    {
        const bool tried = isTried();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        QPainterPath capsule;
        capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
        QColor fill = tried ? m_chips->accent() : QColor(Qt::white);
        fill.setAlphaF(tried ? 0.4f : 0.08f);
        painter.fillPath(capsule, fill);
        const qreal border = MacWelcomeMoodChips::borderOpacity(tried, m_chips->pulse());
        if (border > 0) {
            QColor stroke = m_chips->accent();
            stroke.setAlphaF(float(border));
            painter.setPen(QPen(stroke, 1.5));
            painter.drawPath(capsule);
        }
        painter.setPen(QColor::fromRgbF(1, 1, 1, tried ? 1.0 : 0.6));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }

private:
    MacAvatarFrame m_mood;
    MacWelcomeMoodChips *m_chips;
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
    connect(manager, &MacWelcomeDialogManager::triedMoodsChanged, this, qOverload<>(&QWidget::update));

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

qreal MacWelcomeMoodChips::pulseAt(double seconds)
{
    // Ease in and out on each half: a cosine from low to high over one half period, and back.
    return (1 - std::cos(std::numbers::pi * seconds / pulseHalfPeriod)) / 2;
}

void MacWelcomeMoodChips::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_pulseAnimation->start();
}

void MacWelcomeMoodChips::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_pulseAnimation->stop();
}

void MacWelcomeMoodChips::chipClicked(MacAvatarFrame mood)
{
    MacWelcomeDialogManager *manager = MacWelcomeDialogManager::shared();
    if (manager->isActive() && manager->currentStep() == MacWelcomeDialogManager::Step::moodDemo)
        manager->setDemoMood(mood);
}
