#include "TamsoMac/Views/Dashboard/BalanceHistoryChart.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <array>
#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"

using GlassPainting::withAlpha;

using namespace BalanceChart;

namespace {

} // namespace

BalanceHistoryChart::BalanceHistoryChart(QWidget *parent)
    : QWidget(parent)
    , m_accent(AppColors::brandPrimary())
    , m_second(AppColors::brandSecondary())
{
    setObjectName(QStringLiteral("BalanceHistoryChart"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize BalanceHistoryChart::sizeHint() const
{
    return QSize(400, topSpace + chartHeight + labelGap + labelHeight + bottomSpace);
}

QRectF BalanceHistoryChart::plotRect() const
{
    return QRectF(sideInset, topSpace, std::max(0, width() - 2 * sideInset), chartHeight);
}

void BalanceHistoryChart::setData(BalancePeriod period, const QList<BalancePoint> &points)
{
    m_period = period;
    m_points = points;
    if (m_selectedDay && *m_selectedDay >= m_points.size())
        setSelectedDay(std::nullopt);
    update();
}

void BalanceHistoryChart::setColors(const QColor &accent, const QColor &second)
{
    m_accent = accent;
    m_second = second;
    update();
}

void BalanceHistoryChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotRect();
    const double w = plot.width();
    const double h = plot.height();
    const auto count = static_cast<int>(m_points.size());

    painter.save();
    painter.translate(plot.topLeft());
    const YCoords coords = chartYCoords(m_points, w, h);
    if (count >= 2) {
        const QPainterPath line = curve(coords);

        QPainterPath area(QPointF(0, h));
        area.lineTo(0, coords.y[0]);
        area.connectPath(line);
        area.lineTo(w, h);
        area.closeSubpath();
        QLinearGradient areaFill(0, 0, 0, h);
        areaFill.setColorAt(0, withAlpha(m_accent, 0.25));
        areaFill.setColorAt(1, withAlpha(m_accent, 0));
        painter.fillPath(area, areaFill);

        // The dots go into ten depth bands, one fill each, however many dots there are.
        if (w > 0) {
            std::array<QPainterPath, 10> bands;
            for (double x = 0; x < w; x += dotPitch) {
                const double g = curveY(coords, x);
                if (h - g <= dotPitch)
                    continue;
                for (double y = g + dotPitch; y < h; y += dotPitch) {
                    const int band = std::min(static_cast<int>((y - g) / (h - g) * 10), 9);
                    bands[band].addEllipse(QRectF(x - 1, y - 1, 2, 2));
                }
            }
            for (int band = 0; band < 10; ++band) {
                if (bands[band].isEmpty())
                    continue;
                const double alpha = 0.55 * (1 - 0.085 * (band + 0.5));
                QLinearGradient fade(0, 0, w, 0);
                fade.setColorAt(0, withAlpha(m_accent, alpha));
                fade.setColorAt(1, withAlpha(m_second, alpha));
                painter.fillPath(bands[band], fade);
            }
        }

        // The line's shadow: the accent at 30 %, blurred 4 points all round. It is cast by the line's
        // outline, which a flat line has too.
        QPainterPathStroker stroker;
        stroker.setWidth(4);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        GlassPainting::Shadow glow;
        glow.color = withAlpha(m_accent, 0.3);
        glow.radius = 4;
        GlassPainting::drawShadow(&painter, stroker.createStroke(line), glow);
        QLinearGradient stroke(0, 0, w, 0);
        stroke.setColorAt(0, m_accent);
        stroke.setColorAt(1, withAlpha(m_accent, 0.7));
        painter.strokePath(line, QPen(QBrush(stroke), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }

    if (m_selectedDay && *m_selectedDay < count) {
        const int i = *m_selectedDay;
        const double x = coords.step * i;
        const double y = coords.y[i];
        QPen dash(withAlpha(Qt::white, 0.5), 1);
        dash.setDashPattern({4, 4});
        painter.setPen(dash);
        painter.drawLine(QPointF(x, 0), QPointF(x, h));
        QLinearGradient dotFill(x - 4, 0, x + 4, 0);
        dotFill.setColorAt(0, m_accent);
        dotFill.setColorAt(1, withAlpha(m_accent, 0.7));
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(dotFill);
        painter.drawEllipse(QPointF(x, y), 4, 4);
        const QDate day = m_points[i].date.date();
        painter.setFont(appFont(QStringLiteral("Outfit-Medium"), 12));
        painter.setPen(Qt::white);
        painter.drawText(QRectF(x - 40, -10 - 10, 80, 20), Qt::AlignCenter,
                         QStringLiteral("%1/%2").arg(day.month()).arg(day.day()));
    }
    painter.restore();

    painter.setFont(appFont(QStringLiteral("Outfit-Medium"), 10));
    painter.setPen(withAlpha(Qt::white, 0.6));
    const double stripY = topSpace + chartHeight + labelGap;
    for (const Label &label : labels(m_period, m_points)) {
        const double x = plot.left() + w * label.index / std::max(1, count - 1);
        painter.drawText(QRectF(x - 30, stripY, 60, labelHeight), Qt::AlignCenter, label.text);
    }
}

void BalanceHistoryChart::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    selectAt(event->position().x());
}

void BalanceHistoryChart::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        selectAt(event->position().x());
}

void BalanceHistoryChart::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setSelectedDay(std::nullopt);
}

void BalanceHistoryChart::selectAt(double x)
{
    // Outside the points the last valid day stays selected until release.
    if (const std::optional<int> day
        = dayAt(x - plotRect().left(), static_cast<int>(m_points.size()), plotRect().width()))
        setSelectedDay(day);
}

void BalanceHistoryChart::setSelectedDay(std::optional<int> day)
{
    if (day == m_selectedDay)
        return;
    m_selectedDay = day;
    update();
    emit selectedDayChanged();
}
