#include "TamsoMac/Components/GlassSegmentedPicker.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"

namespace {

constexpr qreal kMargin = 3;
constexpr qreal kSpacing = 2;
constexpr qreal kPadX = 16;
constexpr qreal kPadY = 7;

QFont labelFont(bool selected)
{
    return appFont(selected ? QStringLiteral("Outfit-SemiBold") : QStringLiteral("Outfit-Medium"), 13);
}

} // namespace

GlassSegmentedPicker::Layout GlassSegmentedPicker::layout(const QList<QSizeF> &labelSizes)
{
    Layout result;
    qreal height = 0;
    for (const QSizeF &label : labelSizes)
        height = std::max(height, label.height() + 2 * kPadY);
    qreal x = kMargin;
    for (const QSizeF &label : labelSizes) {
        if (x > kMargin)
            x += kSpacing;
        const qreal width = label.width() + 2 * kPadX;
        // Each segment is as high as the row and vertically centred in it.
        result.segments.append(QRectF(x, kMargin, width, height));
        x += width;
    }
    result.size = QSizeF(x + kMargin, height + 2 * kMargin);
    return result;
}

GlassSegmentedPicker::GlassSegmentedPicker(QWidget *parent)
    : GlassSegmentedPicker({}, {}, parent)
{
}

GlassSegmentedPicker::GlassSegmentedPicker(const QList<Option> &options, const QVariant &selection, QWidget *parent)
    : QWidget(parent)
    , m_options(options)
    , m_selection(selection)
    , m_ticker(this, std::chrono::milliseconds(16))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    m_ticker.setTick([this] { tick(); });
    relayout();
    settle();
}

void GlassSegmentedPicker::setOptions(const QList<Option> &options)
{
    m_options = options;
    relayout();
    settle();
}

void GlassSegmentedPicker::setSelection(const QVariant &selection)
{
    select(selection, false);
}

int GlassSegmentedPicker::selectedIndex() const
{
    for (int i = 0; i < m_options.size(); ++i) {
        if (m_options[i].value == m_selection)
            return i;
    }
    return -1;
}

QList<QRectF> GlassSegmentedPicker::segmentRects() const
{
    QList<QRectF> rects;
    for (const Segment &segment : m_segments)
        rects.append(segment.rect.translated(origin()));
    return rects;
}

std::optional<QRectF> GlassSegmentedPicker::knobRect() const
{
    const int index = selectedIndex();
    if (index < 0)
        return std::nullopt;
    const double now = FrameTicker::monotonicSeconds();
    const QRectF target = m_segments[index].rect;
    return QRectF(m_knobX.value(now), target.y(), std::max(0.0, m_knobWidth.value(now)), target.height())
        .translated(origin());
}

QSize GlassSegmentedPicker::sizeHint() const
{
    return { qCeil(m_rowSize.width()), qCeil(m_rowSize.height()) };
}

QPointF GlassSegmentedPicker::origin() const
{
    // Leading edge, vertically centred in whatever height the layout gives.
    return { 0, std::max(0.0, (height() - m_rowSize.height()) / 2) };
}

void GlassSegmentedPicker::relayout()
{
    const int selected = selectedIndex();
    QList<QSizeF> sizes;
    QList<Segment> segments;
    for (int i = 0; i < m_options.size(); ++i) {
        Segment segment;
        segment.text = tamsoText(m_options[i].label);
        const QFontMetricsF metrics(labelFont(i == selected));
        sizes.append(QSizeF(std::ceil(metrics.horizontalAdvance(segment.text)), std::ceil(metrics.height())));
        // Keep each segment's emphasis where it was when the labels only re-measure.
        if (i < m_segments.size())
            segment.emphasis = m_segments[i].emphasis;
        segments.append(segment);
    }
    const Layout placed = layout(sizes);
    for (int i = 0; i < segments.size(); ++i)
        segments[i].rect = placed.segments[i];
    m_segments = segments;
    if (placed.size != m_rowSize) {
        m_rowSize = placed.size;
        updateGeometry();
    }
    update();
}

void GlassSegmentedPicker::select(const QVariant &value, bool animated)
{
    const int before = selectedIndex();
    m_selection = value;
    // The chosen label is set in a heavier face, which may widen its segment.
    relayout();
    const int after = selectedIndex();
    const bool spring = animated && isVisible() && before >= 0 && after >= 0;
    if (!spring) {
        settle();
        return;
    }
    const double now = FrameTicker::monotonicSeconds();
    const QRectF target = m_segments[after].rect;
    m_knobX.animateTo(target.x(), now);
    m_knobWidth.animateTo(target.width(), now);
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments[i].emphasis.animateTo(i == after ? 1 : 0, now);
    m_ticker.setRunning(true);
    update();
}

void GlassSegmentedPicker::settle()
{
    const int index = selectedIndex();
    if (index >= 0) {
        m_knobX.jumpTo(m_segments[index].rect.x());
        m_knobWidth.jumpTo(m_segments[index].rect.width());
    }
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments[i].emphasis.jumpTo(i == index ? 1 : 0);
    m_ticker.setRunning(false);
    update();
}

void GlassSegmentedPicker::tick()
{
    const double now = FrameTicker::monotonicSeconds();
    bool settled = m_knobX.isSettled(now) && m_knobWidth.isSettled(now);
    for (const Segment &segment : std::as_const(m_segments))
        settled = settled && segment.emphasis.isSettled(now);
    if (settled)
        settle();
    update();
}

int GlassSegmentedPicker::segmentAt(const QPointF &point) const
{
    const QList<QRectF> rects = segmentRects();
    for (int i = 0; i < rects.size(); ++i) {
        // The whole capsule of the segment counts, text or not.
        if (GlassPainting::capsule(rects[i]).contains(point))
            return i;
    }
    return -1;
}

void GlassSegmentedPicker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = segmentAt(event->position());
    event->accept();
}

void GlassSegmentedPicker::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const int pressed = m_pressed;
    m_pressed = -1;
    // A click is a press and a release on the same segment.
    if (pressed < 0 || segmentAt(event->position()) != pressed)
        return;
    const QVariant value = m_options[pressed].value;
    select(value, true);
    emit activated(value);
}

void GlassSegmentedPicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    update();
}

void GlassSegmentedPicker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_ticker.setShown(true);
}

void GlassSegmentedPicker::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_ticker.setShown(false);
    // A slide nobody sees is over.
    settle();
}

void GlassSegmentedPicker::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Texts are looked up again in the new language.
    if (event->type() == QEvent::LanguageChange)
        relayout();
}

void GlassSegmentedPicker::paintEvent(QPaintEvent *)
{
    using namespace GlassPainting;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(origin());

    const QPainterPath track = capsule(QRectF(QPointF(), m_rowSize).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.fillPath(track, white(0.05));
    painter.strokePath(track, QPen(white(0.1), 1));

    painter.translate(-origin());
    if (const auto knob = knobRect()) {
        const QPainterPath shape = capsule(*knob);
        drawShadow(&painter, shape, Shadow { black(0.25), 4, QPointF(0, 1) });
        painter.fillPath(shape, verticalGradient(*knob, { white(0.18), white(0.08) }));
        painter.strokePath(capsule(knob->adjusted(0.5, 0.5, -0.5, -0.5)), QPen(white(0.28), 1));
    }
    painter.translate(origin());

    const double now = FrameTicker::monotonicSeconds();
    const int selected = selectedIndex();
    for (int i = 0; i < m_segments.size(); ++i) {
        const Segment &segment = m_segments[i];
        // The label brightens as the knob arrives and dims as it leaves.
        const qreal emphasis = qBound(0.0, segment.emphasis.value(now), 1.0);
        painter.setPen(white(0.55 + 0.45 * emphasis));
        painter.setFont(labelFont(i == selected));
        painter.drawText(segment.rect, Qt::AlignCenter | Qt::TextSingleLine, segment.text);
    }
}
