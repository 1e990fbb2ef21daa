#include "TamsoMac/Views/Onboarding/MacCountUpText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/TextFormat.h"

namespace {

const QString kPlaceholder = QStringLiteral("%lld");

struct Parts
{
    QString before;
    QString after;
};

Parts split(const QString &format)
{
    const qsizetype at = format.indexOf(kPlaceholder);
    if (at < 0)
        return {format, {}};
    return {format.left(at), format.mid(at + kPlaceholder.size())};
}

// The left edge of each character of a number written from x.
QList<qreal> edges(const QString &digits, qreal x, const QFontMetricsF &metrics)
{
    QList<qreal> result;
    for (qsizetype i = 0; i < digits.size(); ++i)
        result.append(x + metrics.horizontalAdvance(digits.left(i)));
    return result;
}

} // namespace

MacCountUpText::MacCountUpText(const QFont &font, QWidget *parent)
    : QWidget(parent)
    , m_font(font)
    , m_ticker(this, std::chrono::milliseconds(16))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_ticker.setTick([this] { tick(); });
}

void MacCountUpText::setValue(const QString &format, qint64 value, const QColor &textColor)
{
    if (format == m_format && value == m_value && textColor == m_color)
        return;
    const bool rolls = !m_format.isEmpty() && format == m_format && value != m_value && isVisible();
    const double now = FrameTicker::monotonicSeconds();
    // A change during a change starts from what shows now.
    m_previousColor = rolls ? color() : textColor;
    m_previousValue = rolls ? m_value : value;
    m_format = format;
    m_value = value;
    m_color = textColor;
    if (rolls) {
        m_progress.setValue(0);
        m_progress.animate(1, now, changeSeconds, AnimatedValue::Curve::easeOut);
        m_ticker.setRunning(true);
    } else {
        m_progress.setValue(1);
        m_ticker.setRunning(false);
    }
    updateGeometry();
    update();
}

QString MacCountUpText::text() const
{
    return fillFormat(m_format, {FormatArg(m_value)});
}

double MacCountUpText::progress() const
{
    return std::clamp(m_progress.value(FrameTicker::monotonicSeconds()), 0.0, 1.0);
}

QColor MacCountUpText::color() const
{
    return GlassPainting::mix(m_previousColor, m_color, progress());
}

QList<MacCountUpText::Glyph> MacCountUpText::glyphs(const QString &format, qint64 from, qint64 to, double progress,
                                                    const QFontMetricsF &metrics)
{
    const Parts parts = split(format);
    const QString oldDigits = QString::number(from);
    const QString newDigits = QString::number(to);
    const qreal start = metrics.horizontalAdvance(parts.before);
    const auto between = [progress](qreal a, qreal b) { return a + (b - a) * progress; };

    QList<Glyph> result;
    if (!parts.before.isEmpty())
        result.append({parts.before, 0, 0, 1});
    // Digits are matched place by place; a number that gains or loses a digit rolls whole.
    if (oldDigits.size() == newDigits.size()) {
        const QList<qreal> oldEdges = edges(oldDigits, start, metrics);
        const QList<qreal> newEdges = edges(newDigits, start, metrics);
        for (qsizetype i = 0; i < newDigits.size(); ++i) {
            const qreal x = between(oldEdges.at(i), newEdges.at(i));
            if (oldDigits.at(i) == newDigits.at(i)) {
                result.append({newDigits.mid(i, 1), x, 0, 1});
                continue;
            }
            result.append({oldDigits.mid(i, 1), x, -riseShare * progress, 1 - progress});
            result.append({newDigits.mid(i, 1), x, riseShare * (1 - progress), progress});
        }
    } else {
        result.append({oldDigits, start, -riseShare * progress, 1 - progress});
        result.append({newDigits, start, riseShare * (1 - progress), progress});
    }
    const qreal after
        = between(start + metrics.horizontalAdvance(oldDigits), start + metrics.horizontalAdvance(newDigits));
    if (!parts.after.isEmpty())
        result.append({parts.after, after, 0, 1});
    result.removeIf([](const Glyph &glyph) { return glyph.text.isEmpty() || glyph.opacity <= 0; });
    return result;
}

QSize MacCountUpText::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    const QMargins margins = contentsMargins();
    // Room for the longer of the two numbers, so neither is cut off while one replaces the other.
    const qreal textWidth = std::max(metrics.horizontalAdvance(text()),
                                     metrics.horizontalAdvance(fillFormat(m_format, {FormatArg(m_previousValue)})));
    return QSize(int(std::ceil(textWidth)) + margins.left() + margins.right(),
                 int(std::ceil(metrics.height())) + margins.top() + margins.bottom());
}

void MacCountUpText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    const QFontMetricsF metrics(m_font);
    const QRectF area = QRectF(contentsRect());
    // Rising digits show only inside the line, as if behind a slot.
    painter.setClipRect(area);
    painter.setPen(color());
    const qreal lineHeight = metrics.height();
    for (const Glyph &glyph : glyphs(m_format, m_previousValue, m_value, progress(), metrics)) {
        painter.setOpacity(glyph.opacity);
        painter.drawText(QPointF(area.left() + glyph.x, area.top() + metrics.ascent() + glyph.rise * lineHeight),
                         glyph.text);
    }
}

void MacCountUpText::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_ticker.setShown(true);
}

void MacCountUpText::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_ticker.setShown(false);
}

void MacCountUpText::tick()
{
    update();
    if (m_progress.isSettled(FrameTicker::monotonicSeconds()))
        m_ticker.setRunning(false);
}
