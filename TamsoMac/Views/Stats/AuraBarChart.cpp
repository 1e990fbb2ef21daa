#include "TamsoMac/Views/Stats/AuraBarChart.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <climits>
#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/DateText.h"
#include "TamsoMac/Helpers/LocalCalendar.h"
#include "TamsoMac/Views/Stats/UsagePillRow.h"

namespace {

constexpr qreal kBarCorner = 8;
constexpr qreal kStub = 2;
constexpr qreal kTooltipInset = 55;
constexpr qreal kTooltipTop = 34;
constexpr qreal kEmptyLabelHeight = 12;

QFont dayLabelFont()
{
    return appFont(QStringLiteral("Outfit-Medium"), 12);
}

QFont axisFont()
{
    return appFont(QStringLiteral("Outfit-Medium"), 10);
}

QFont tooltipDateFont()
{
    return appFont(QStringLiteral("Outfit-Medium"), 11);
}

QFont tooltipTimeFont()
{
    return appFont(QStringLiteral("Outfit-Bold"), 14);
}

// Device pixels per logical point where the painter draws now, its own scaling included.
qreal deviceScale(const QPainter &painter)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const qreal scale = std::sqrt(std::abs(painter.transform().determinant()));
    return ratio * (scale > 0 ? scale : 1.0);
}

} // namespace

double AuraBarChart::maxSeconds(const QList<ChartsView::DayStat> &stats)
{
    double largest = 0;
    for (const ChartsView::DayStat &stat : stats)
        largest = std::max(largest, stat.socialSeconds);
    return largest > 60 ? largest : 60;
}

qreal AuraBarChart::barHeight(const ChartsView::DayStat &stat, double maxSeconds, qreal chartHeight)
{
    const double fraction = maxSeconds > 0 ? stat.socialSeconds / maxSeconds : 0;
    const qreal minimum = stat.isFuture ? 0 : kStub;
    return std::max(minimum, qreal(fraction) * chartHeight);
}

bool AuraBarChart::showsLabel(int index, int labelEvery)
{
    return index % std::max(1, labelEvery) == 0;
}

QList<QRectF> AuraBarChart::columnRects(qreal plotWidth, int count, qreal chartHeight)
{
    QList<QRectF> columns;
    if (count <= 0)
        return columns;
    const qreal width = std::max<qreal>(0, (plotWidth - barSpacing * (count - 1)) / count);
    for (int i = 0; i < count; ++i)
        columns.append(QRectF(i * (width + barSpacing), 0, width, chartHeight));
    return columns;
}

std::optional<int> AuraBarChart::columnAt(const QPointF &point, qreal plotWidth, int count, qreal chartHeight)
{
    const QList<QRectF> columns = columnRects(plotWidth, count, chartHeight);
    for (int i = 0; i < columns.size(); ++i) {
        const QRectF &column = columns[i];
        if (point.x() >= column.left() && point.x() < column.right() && point.y() >= 0 && point.y() <= chartHeight)
            return i;
    }
    return std::nullopt;
}

QPointF AuraBarChart::tooltipCenter(qreal plotWidth, int count, int index)
{
    const qreal column = plotWidth / std::max(1, count);
    qreal x = (index + 0.5) * column;
    x = std::max(x, kTooltipInset);
    x = std::min(x, plotWidth - kTooltipInset);
    return QPointF(x, kTooltipTop);
}

QString AuraBarChart::tooltipDate(const QDateTime &date)
{
    return DateText::lowered(DateText::format(LocalCalendar::localDate(date), u"EEE, MMM d"));
}

AuraBarChart::AuraBarChart(QWidget *parent)
    : QWidget(parent)
    , m_auraColor(AppColors::brandPrimary())
    , m_ticker(this, std::chrono::milliseconds(16))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_ticker.setTick([this] { tick(); });
}

void AuraBarChart::setStats(const QList<ChartsView::DayStat> &stats)
{
    if (stats == m_stats)
        return;
    const bool sameDays = stats.size() == m_stats.size()
        && std::equal(stats.begin(), stats.end(), m_stats.begin(),
                      [](const ChartsView::DayStat &a, const ChartsView::DayStat &b) { return a.date == b.date; });
    m_stats = stats;
    if (!sameDays)
        m_bars.clear();
    syncBars(false);
    updateGeometry();
}

void AuraBarChart::setAuraColor(const QColor &color)
{
    if (color == m_auraColor)
        return;
    m_auraColor = color;
    m_barImages.clear();
    m_layerDirty = true;
    update();
}

QImage AuraBarChart::barImage(const QSizeF &size, qreal ratio) const
{
    // A gradient fill costs far more than drawing a ready image, and most bars keep their size from one
    // paint to the next (a spring only fades and scales them), so each size is filled once.
    const QSize pixels(qMax(1, qCeil(size.width() * ratio)), qMax(1, qCeil(size.height() * ratio)));
    const QString key = QStringLiteral("%1x%2").arg(pixels.width()).arg(pixels.height());
    if (const QImage *cached = m_barImages.object(key))
        return *cached;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixels.width() / size.width(), pixels.height() / size.height());
    const QRectF rect(QPointF(), size);
    QColor solid = m_auraColor;
    solid.setAlphaF(1);
    QColor faded = m_auraColor;
    faded.setAlphaF(0.75f);
    painter.fillPath(GlassPainting::continuousRoundedRect(rect, kBarCorner),
                     GlassPainting::diagonalGradient(rect, {solid, faded}));
    painter.end();
    m_barImages.insert(key, new QImage(image), int(std::min<qsizetype>(image.sizeInBytes(), INT_MAX)));
    return image;
}

void AuraBarChart::setLabelEvery(int labelEvery)
{
    m_labelEvery = labelEvery;
    updateGeometry();
    update();
}

void AuraBarChart::setChartHeight(qreal height)
{
    m_chartHeight = height;
    m_layerDirty = true;
    updateGeometry();
    update();
}

void AuraBarChart::setSelection(std::optional<int> selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    syncBars(false);
}

void AuraBarChart::tap(int index)
{
    if (index < 0 || index >= m_stats.size() || m_stats[index].isFuture)
        return;
    m_selection = m_selection == index ? std::nullopt : std::optional<int>(index);
    syncBars(isVisible());
    emit selectionChanged();
}

void AuraBarChart::syncBars(bool animated)
{
    while (m_bars.size() < m_stats.size())
        m_bars.append(Bar {});
    while (m_bars.size() > m_stats.size())
        m_bars.removeLast();
    const double now = FrameTicker::monotonicSeconds();
    for (int i = 0; i < m_bars.size(); ++i) {
        const double chosen = m_selection == i ? 1 : 0;
        const double dimmed = m_selection && m_selection != i ? 1 : 0;
        if (animated) {
            m_bars[i].chosen.animateTo(chosen, now);
            m_bars[i].dimmed.animateTo(dimmed, now);
        } else {
            m_bars[i].chosen.jumpTo(chosen);
            m_bars[i].dimmed.jumpTo(dimmed);
        }
    }
    m_ticker.setRunning(animated && !m_bars.isEmpty());
    m_layerDirty = true;
    update();
}

void AuraBarChart::tick()
{
    const double now = FrameTicker::monotonicSeconds();
    bool settled = true;
    for (const Bar &bar : std::as_const(m_bars))
        settled = settled && bar.chosen.isSettled(now) && bar.dimmed.isSettled(now);
    if (settled) {
        for (Bar &bar : m_bars) {
            bar.chosen.settle();
            bar.dimmed.settle();
        }
        m_ticker.setRunning(false);
    }
    m_layerDirty = true;
    update();
}

qreal AuraBarChart::plotWidth() const
{
    return std::max<qreal>(0, width() - gutter);
}

QRectF AuraBarChart::plotRect() const
{
    return QRectF(0, 0, plotWidth(), m_chartHeight);
}

QRectF AuraBarChart::barRect(int index) const
{
    const QList<QRectF> columns = columnRects(plotWidth(), int(m_stats.size()), m_chartHeight);
    if (index < 0 || index >= columns.size())
        return {};
    const QRectF &column = columns[index];
    const qreal barWidth = std::min(column.width(), maxBarWidth);
    const qreal height = barHeight(m_stats[index], maxSeconds(m_stats), m_chartHeight);
    return QRectF(column.center().x() - barWidth / 2, m_chartHeight - height, barWidth, height);
}

std::optional<QRectF> AuraBarChart::tooltipRect() const
{
    if (!m_selection || *m_selection < 0 || *m_selection >= m_stats.size())
        return std::nullopt;
    const ChartsView::DayStat &stat = m_stats[*m_selection];
    const QFontMetricsF dateMetrics(tooltipDateFont());
    const QFontMetricsF timeMetrics(tooltipTimeFont());
    const qreal width = std::max(dateMetrics.horizontalAdvance(tooltipDate(stat.date)),
                                 timeMetrics.horizontalAdvance(UsageDetailView::formatDuration(stat.socialSeconds)));
    const QSizeF size(std::ceil(width) + 24, std::ceil(dateMetrics.height() + 2 + timeMetrics.height()) + 16);
    const QPointF centre = tooltipCenter(plotWidth(), int(m_stats.size()), *m_selection);
    return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
}

QString AuraBarChart::topLabel() const
{
    return UsageDetailView::formatDuration(maxSeconds(m_stats));
}

QString AuraBarChart::middleLabel() const
{
    return UsageDetailView::formatDuration(maxSeconds(m_stats) * 0.5);
}

qreal AuraBarChart::labelRowHeight() const
{
    if (m_stats.isEmpty())
        return 0;
    for (int i = 0; i < m_stats.size(); ++i) {
        if (showsLabel(i, m_labelEvery))
            return std::max(kEmptyLabelHeight, std::ceil(QFontMetricsF(dayLabelFont()).height()));
    }
    return kEmptyLabelHeight;
}

QSize AuraBarChart::sizeHint() const
{
    return QSize(400, int(std::ceil(m_chartHeight + labelGap + labelRowHeight())));
}

QSize AuraBarChart::minimumSizeHint() const
{
    return QSize(int(gutter) + 60, sizeHint().height());
}

std::optional<int> AuraBarChart::columnUnder(const QPointF &point) const
{
    return columnAt(point, plotWidth(), int(m_stats.size()), m_chartHeight);
}

void AuraBarChart::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = columnUnder(event->position());
    event->accept();
}

void AuraBarChart::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const std::optional<int> pressed = m_pressed;
    m_pressed.reset();
    // A click is a press and a release on the same column.
    if (pressed && columnUnder(event->position()) == pressed)
        tap(*pressed);
}

void AuraBarChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_layerDirty = true;
}

void AuraBarChart::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_ticker.setShown(true);
}

void AuraBarChart::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_ticker.setShown(false);
    // A selection nobody watches change is simply there.
    for (Bar &bar : m_bars) {
        bar.chosen.settle();
        bar.dimmed.settle();
    }
    m_ticker.setRunning(false);
    m_layerDirty = true;
}

void AuraBarChart::paintBars(QPainter &painter) const
{
    using namespace GlassPainting;
    const int count = int(m_stats.size());
    const double now = FrameTicker::monotonicSeconds();
    QColor solid = m_auraColor;
    solid.setAlphaF(1);
    for (int i = 0; i < count && i < m_bars.size(); ++i) {
        if (m_stats[i].isFuture)
            continue;
        const QRectF bar = barRect(i);
        if (bar.isEmpty())
            continue;
        const qreal chosen = std::clamp(m_bars[i].chosen.value(now), 0.0, 1.0);
        const qreal opacity = 1 - 0.55 * std::clamp(m_bars[i].dimmed.value(now), 0.0, 1.0);
        const qreal scale = 1 + 0.05 * m_bars[i].chosen.value(now);
        const qreal glowOpacity = 0.25 + 0.35 * chosen;
        // Half-point steps keep the shadow cache small while the glow grows.
        const qreal glowRadius = std::round((4 + 6 * chosen) * 2) / 2;
        const QPainterPath shape = continuousRoundedRect(bar, kBarCorner);

        painter.save();
        const QPointF base(bar.center().x(), bar.bottom());
        painter.translate(base);
        painter.scale(scale, scale);
        painter.translate(-base);
        painter.setOpacity(opacity * glowOpacity);
        drawShadow(&painter, shape, Shadow {solid, glowRadius, QPointF(), 0, false});
        painter.setOpacity(opacity);
        painter.drawImage(bar, barImage(bar.size(), deviceScale(painter)));
        painter.restore();
    }
}

void AuraBarChart::paintEvent(QPaintEvent *)
{
    using namespace GlassPainting;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal plot = plotWidth();
    const qreal height = m_chartHeight;
    const int count = int(m_stats.size());

    // Grid: a dashed line along the top edge and one through the middle; none at the bottom.
    QPen dashed(white(0.15), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    dashed.setDashPattern({4, 4});
    dashed.setMiterLimit(10);
    painter.setPen(dashed);
    painter.drawLine(QPointF(0, 0.5), QPointF(plot, 0.5));
    painter.drawLine(QPointF(0, height / 2 + 0.5), QPointF(plot, height / 2 + 0.5));

    // Bars, from the layer drawn when they last changed.
    const qreal ratio = devicePixelRatioF();
    if (m_layerDirty || m_layer.size() != size() * ratio || m_layer.devicePixelRatio() != ratio) {
        m_layer = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        m_layer.setDevicePixelRatio(ratio);
        m_layer.fill(Qt::transparent);
        QPainter layer(&m_layer);
        layer.setRenderHint(QPainter::Antialiasing);
        paintBars(layer);
        m_layerDirty = false;
    }
    painter.drawImage(QPointF(), m_layer);

    // Day labels under their bars.
    const QList<QRectF> columns = columnRects(plot, count, height);
    const qreal labelTop = height + labelGap;
    const qreal labelHeight = labelRowHeight();
    painter.setPen(white(0.7));
    for (int i = 0; i < columns.size(); ++i) {
        if (!showsLabel(i, m_labelEvery))
            continue;
        const QString text = QString::number(LocalCalendar::localDate(m_stats[i].date).day());
        const UsagePillRow::FittedText label = UsagePillRow::fitted(text, dayLabelFont(), columns[i].width(), 0.6);
        painter.setFont(label.font);
        painter.drawText(QRectF(columns[i].left(), labelTop, columns[i].width(), labelHeight),
                         Qt::AlignCenter | Qt::TextSingleLine, label.text);
    }

    // Times of the two grid lines, in the gutter on the right.
    const QFontMetricsF axisMetrics(axisFont());
    painter.setFont(axisFont());
    painter.setPen(white(0.5));
    painter.drawText(QRectF(0, 0, width(), axisMetrics.height()), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine,
                     topLabel());
    painter.drawText(QRectF(0, height / 2, width(), axisMetrics.height()),
                     Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, middleLabel());

    // The selected day's tooltip, above everything.
    if (const std::optional<QRectF> box = tooltipRect()) {
        const ChartsView::DayStat &stat = m_stats[*m_selection];
        const QPainterPath shape = continuousRoundedRect(box->adjusted(0.5, 0.5, -0.5, -0.5), 12);
        painter.fillPath(shape, black(0.55));
        painter.strokePath(shape, QPen(white(0.18), 1));
        const QFontMetricsF dateMetrics(tooltipDateFont());
        const QFontMetricsF timeMetrics(tooltipTimeFont());
        const QRectF inner = box->adjusted(12, 8, -12, -8);
        painter.setFont(tooltipDateFont());
        painter.setPen(white(0.6));
        painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), dateMetrics.height()),
                         Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, tooltipDate(stat.date));
        painter.setFont(tooltipTimeFont());
        painter.setPen(Qt::white);
        painter.drawText(
            QRectF(inner.left(), inner.top() + dateMetrics.height() + 2, inner.width(), timeMetrics.height()),
            Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
            UsageDetailView::formatDuration(stat.socialSeconds));
    }
}
