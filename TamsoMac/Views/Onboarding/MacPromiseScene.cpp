#include "TamsoMac/Views/Onboarding/MacPromiseScene.h"

#include <QFontMetricsF>
#include <QPainter>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/TabularDigits.h"
#include "TamsoMac/Views/Onboarding/MacIntroPillButton.h"

using Curve = AnimatedValue::Curve;
using GlassPainting::white;

namespace {

constexpr qreal kLabelTop = 6;
constexpr qreal kBlockTop = 36;
constexpr qreal kBlockSpacing = 10;
constexpr qreal kKeepTop = 12;

TextBlock twoFaces(const QString &key, const QString &italicKey, const char *face, qreal size)
{
    return TextBlock({{appFont(QString::fromLatin1(face), size), tamsoText(key)},
                      {appFont(QStringLiteral("InstrumentSerif-Italic"), size), tamsoText(italicKey)}});
}

} // namespace

MacPromiseScene::MacPromiseScene(Action onContinue, QWidget *parent)
    : MacIntroSceneWidget(parent)
    , m_next(MacIntroPillButton::forKey(QStringLiteral("next"), this))
    , m_label(TextBlock::plain(tamsoText(QStringLiteral("minutes you own today")),
                               appFont(QStringLiteral("Outfit-Regular"), 15)))
    , m_spent(twoFaces(QStringLiteral("287 spent on social. "), QStringLiteral("yesterday."), "Outfit-SemiBold", 18))
    , m_days(TextBlock::plain(tamsoText(QStringLiteral("that's 72 days a year.")),
                              appFont(QStringLiteral("Outfit-Regular"), 14)))
    , m_keep(twoFaces(QStringLiteral("we help you keep "), QStringLiteral("the rest."), "Outfit-SemiBold", 20))
    , m_counterFont(appFont(QStringLiteral("InstrumentSerif-Regular"), 110))
{
    setObjectName(QStringLiteral("MacPromiseScene"));
    m_next->bindOpacity(&m_ctaOpacity);
    // The button stands in its place from the start and acts whatever the count-down is doing.
    setBottomButton(m_next, std::move(onContinue));
}

int MacPromiseScene::nextCount(int counter)
{
    return std::max(counter - countStep, targetMinutes);
}

void MacPromiseScene::runEntrance()
{
    animate(m_counterOpacity, 1, 0.8, Curve::easeOut);
    animate(m_labelOpacity, 1, 0.8, Curve::easeOut, 0.4);
    after(countDownAt, [this] { startCountDown(); });
    after(2.6, [this] { animate(m_spentOpacity, 1, 0.6, Curve::easeOut); });
    after(3.4, [this] { animate(m_daysOpacity, 1, 0.6, Curve::easeOut); });
    after(4.2, [this] {
        animate(m_keepOpacity, 1, 0.6, Curve::easeOut);
        animate(m_ctaOpacity, 1, 0.6, Curve::easeOut);
    });
}

void MacPromiseScene::startCountDown()
{
    m_counterTimer.cancel();
    m_counterTimer = Scheduler::current().every(countInterval, this, [this] { countDown(); });
}

void MacPromiseScene::countDown()
{
    // The firing after the last step finds the target reached and stops the timer.
    if (targetMinutes < m_counter) {
        m_counter = nextCount(m_counter);
        update(counterArea());
    } else {
        m_counterTimer.cancel();
    }
}

void MacPromiseScene::sceneWillDisappear()
{
    m_counterTimer.cancel();
}

void MacPromiseScene::relayout()
{
    const qreal w = width();
    const QFontMetricsF counterMetrics(m_counterFont);
    m_counterHeight = counterMetrics.height();
    const QSizeF label = m_label.layout(w);
    const QSizeF spent = m_spent.layout(w);
    const QSizeF days = m_days.layout(w);
    const QSizeF keep = m_keep.layout(w);
    const qreal content = m_counterHeight + kLabelTop + label.height() + kBlockTop + spent.height() + kBlockSpacing
        + days.height() + kBlockSpacing + kKeepTop + keep.height();

    const qreal buttonTop = placeBottomButton();

    qreal y = centredTop(buttonTop, content);
    m_counterTop = y;
    y += m_counterHeight + kLabelTop;
    m_labelAt = QPointF((w - label.width()) / 2, y);
    y += label.height() + kBlockTop;
    m_spentAt = QPointF((w - spent.width()) / 2, y);
    y += spent.height() + kBlockSpacing;
    m_daysAt = QPointF((w - days.width()) / 2, y);
    y += days.height() + kBlockSpacing + kKeepTop;
    m_keepAt = QPointF((w - keep.width()) / 2, y);
}

void MacPromiseScene::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    if (const qreal opacity = counterOpacity(); opacity > 0) {
        painter.setOpacity(opacity);
        painter.setFont(m_counterFont);
        painter.setPen(Qt::white);
        const QFontMetricsF metrics(m_counterFont);
        const QString digits = QString::number(m_counter);
        const qreal textWidth = TabularDigits::width(metrics, digits);
        TabularDigits::draw(painter, metrics, QPointF((width() - textWidth) / 2, m_counterTop + metrics.ascent()),
                            digits);
    }
    const auto drawBlock = [&painter](const TextBlock &block, QPointF at, qreal opacity, const QColor &color) {
        if (opacity <= 0)
            return;
        painter.setOpacity(opacity);
        block.draw(&painter, at, color);
    };
    drawBlock(m_label, m_labelAt, labelOpacity(), white(0.55));
    drawBlock(m_spent, m_spentAt, spentOpacity(), white(0.92));
    drawBlock(m_days, m_daysAt, daysOpacity(), white(0.55));
    drawBlock(m_keep, m_keepAt, keepOpacity(), white(1));
}

QRect MacPromiseScene::counterArea() const
{
    return QRectF(0, m_counterTop, width(), m_counterHeight).toAlignedRect();
}

QRect MacPromiseScene::animatedArea(const AnimatedValue *value) const
{
    if (value == &m_counterOpacity)
        return counterArea();
    if (value == &m_labelOpacity)
        return around(QRectF(m_labelAt, m_label.size()), 1);
    if (value == &m_spentOpacity)
        return around(QRectF(m_spentAt, m_spent.size()), 1);
    if (value == &m_daysOpacity)
        return around(QRectF(m_daysAt, m_days.size()), 1);
    if (value == &m_keepOpacity)
        return around(QRectF(m_keepAt, m_keep.size()), 1);
    if (value == &m_ctaOpacity)
        return m_next->geometry();
    return rect();
}
