#include "TamsoMac/Components/SegmentedProgressRing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <limits>

#include "TamsoMac/Helpers/AppFonts.h"

namespace {

// A damaged figure (not a number, infinite) draws as an empty day rather than as garbage.
qreal finiteOrZero(qreal value)
{
    return std::isfinite(value) ? value : 0;
}

// The system's mid grey, the colour of inactive marks.
const QColor kSystemGray(142, 142, 147);

} // namespace

SegmentedProgressRing::SegmentedProgressRing(QWidget *parent)
    : QWidget(parent)
    , m_auraColor(Qt::white)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SegmentedProgressRing::setProgress(qreal progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    update();
}

void SegmentedProgressRing::setAuraColor(qreal auraRed, qreal auraGreen, qreal auraBlue)
{
    m_auraColor = QColor::fromRgbF(static_cast<float>(qBound(0.0, auraRed, 1.0)),
        static_cast<float>(qBound(0.0, auraGreen, 1.0)), static_cast<float>(qBound(0.0, auraBlue, 1.0)));
    update();
}

void SegmentedProgressRing::setRingSize(qreal size)
{
    m_size = size;
    updateGeometry();
    update();
}

void SegmentedProgressRing::setCenterTitle(const std::optional<QString> &title)
{
    m_centerTitle = title;
    update();
}

void SegmentedProgressRing::setCenterSubtitle(const QString &subtitle)
{
    m_centerSubtitle = subtitle;
    update();
}

QSize SegmentedProgressRing::sizeHint() const
{
    const int side = qMax(0, qRound(m_size - 40 + fillStrokeHeight));
    return { side, side };
}

QList<int> SegmentedProgressRing::presentStrokeIndices(qreal progress, int count)
{
    const qreal p = finiteOrZero(progress);
    QList<int> indices;
    for (int i = 0; i < count; ++i) {
        if (p < static_cast<qreal>(i) / count)
            indices.append(i);
    }
    return indices;
}

QString SegmentedProgressRing::titleText(qreal progress, const std::optional<QString> &centerTitle)
{
    if (centerTitle)
        return *centerTitle;
    // Halves round away from zero (12.5 -> 13); the bound keeps an absurd figure from overflowing.
    constexpr qreal limit = 1e15;
    const qreal percent = std::round(qBound(-limit, finiteOrZero(progress) * 100, limit));
    return QString::number(static_cast<qint64>(percent)) + QLatin1Char('%');
}

qreal SegmentedProgressRing::arcSweepDegrees(qreal progress)
{
    return qBound(0.0, finiteOrZero(progress), 1.0) * 360;
}

void SegmentedProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);

    // The marks, each moved up from the centre and turned clockwise about it.
    QColor markColor = kSystemGray;
    markColor.setAlphaF(0.25f);
    const qreal markOffset = m_size * 0.5 - strokeHeight * 0.5 - 10;
    for (int i : presentStrokeIndices(m_progress)) {
        painter.save();
        painter.rotate(i * (360.0 / strokeCount));
        painter.fillRect(
            QRectF(-strokeWidth / 2, -markOffset - strokeHeight / 2, strokeWidth, strokeHeight), markColor);
        painter.restore();
    }

    // The arc: its centre line runs through the middle of the marks and covers them. It is the circle
    // trimmed clockwise from three o'clock (Qt counts angles anticlockwise, so clockwise is negative)
    // with its gradient from the top-left to the bottom-right, all turned a quarter anticlockwise so
    // that it starts at twelve: the gradient turns with it.
    const qreal sweep = arcSweepDegrees(m_progress);
    if (sweep > 0) {
        const qreal side = m_size - 40;
        const QRectF circle(-side / 2, -side / 2, side, side);
        painter.save();
        painter.rotate(-90);
        QLinearGradient gradient(circle.topLeft(), circle.bottomRight());
        const auto scaled = [this](qreal factor) {
            return QColor::fromRgbF(static_cast<float>(m_auraColor.redF() * factor),
                static_cast<float>(m_auraColor.greenF() * factor), static_cast<float>(m_auraColor.blueF() * factor));
        };
        gradient.setColorAt(0, scaled(1));
        gradient.setColorAt(0.5, scaled(0.85));
        gradient.setColorAt(1, scaled(0.6));
        QPen pen(QBrush(gradient), fillStrokeHeight, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (sweep >= 360)
            painter.drawEllipse(circle);
        else
            painter.drawArc(circle, 0, -qRound(sweep * 16));
        painter.restore();
    }

    // The title over the caption, centred as one block.
    QFont titleFont = appFont(QStringLiteral("InstrumentSerif-Regular"), 40);
    titleFont.setWeight(QFont::Bold);
    const QFont subtitleFont = appFont(QStringLiteral("Outfit-Medium"), 12);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    const qreal blockHeight = titleMetrics.height() + subtitleMetrics.height();
    const qreal top = -blockHeight / 2;
    const qreal wide = width();
    painter.setPen(Qt::white);
    painter.setFont(titleFont);
    painter.drawText(
        QRectF(-wide / 2, top, wide, titleMetrics.height()), Qt::AlignCenter, titleText(m_progress, m_centerTitle));
    painter.setPen(QColor(255, 255, 255, qRound(255 * 0.7)));
    painter.setFont(subtitleFont);
    painter.drawText(QRectF(-wide / 2, top + titleMetrics.height(), wide, subtitleMetrics.height()), Qt::AlignCenter,
        m_centerSubtitle);
}
