#include "TamsoMac/Views/Stats/OtherPillRow.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Views/Stats/UsageDetailView.h"
#include "TamsoMac/Views/Stats/UsagePillRow.h"

namespace {

constexpr qreal kPillPadX = 10;

} // namespace

int OtherPillRow::tileCount(qint64 count)
{
    return int(std::clamp<qint64>(count, 1, 3));
}

QRectF OtherPillRow::tileRect(int index, qreal iconSize)
{
    const qreal side = iconSize - 4 * index;
    const QPointF centre(iconSize / 2 + 3 * index, iconSize / 2 - 3 * index);
    return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
}

OtherPillRow::OtherPillRow(double totalSeconds, qint64 count, double maxSeconds, qreal barHeight, qreal iconSize,
                           QWidget *parent)
    : QWidget(parent)
    , m_totalSeconds(totalSeconds)
    , m_count(count)
    , m_maxSeconds(maxSeconds)
    , m_barHeight(barHeight)
    , m_iconSize(iconSize)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(tamsoText(QStringLiteral("other")) + QStringLiteral(", ")
                      + UsageDetailView::formatDuration(totalSeconds));
}

void OtherPillRow::setTimes(double totalSeconds, qint64 count, double maxSeconds)
{
    m_totalSeconds = totalSeconds;
    m_count = count;
    m_maxSeconds = maxSeconds;
    setAccessibleName(tamsoText(QStringLiteral("other")) + QStringLiteral(", ")
                      + UsageDetailView::formatDuration(totalSeconds));
    update();
}

QRectF OtherPillRow::pillRect() const
{
    const qreal length = std::min<qreal>(
        UsagePillRow::pillLength(UsagePillRow::share(m_totalSeconds, m_maxSeconds), width()), width());
    return QRectF(0, (height() - m_barHeight) / 2, std::max(UsagePillRow::minimumPill, length), m_barHeight);
}

QSize OtherPillRow::sizeHint() const
{
    return QSize(400, int(std::ceil(m_barHeight + 4)));
}

QSize OtherPillRow::minimumSizeHint() const
{
    return QSize(int(UsagePillRow::minimumPill + UsagePillRow::spacing + m_iconSize), int(std::ceil(m_barHeight + 4)));
}

void OtherPillRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF pill = pillRect();
    UsagePillRow::paintPillGlass(&painter, pill);
    const UsagePillRow::FittedText duration
        = UsagePillRow::fitted(UsageDetailView::formatDuration(m_totalSeconds),
                               appFont(QStringLiteral("Outfit-SemiBold"), 14), pill.width() - 2 * kPillPadX);
    painter.setFont(duration.font);
    painter.setPen(GlassPainting::white(0.6));
    painter.drawText(pill.adjusted(kPillPadX, 0, -kPillPadX, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     duration.text);

    const QPointF square(pill.right() + UsagePillRow::spacing, (height() - m_iconSize) / 2);
    for (int i = 0; i < tileCount(m_count); ++i) {
        painter.fillPath(GlassPainting::continuousRoundedRect(tileRect(i, m_iconSize).translated(square), 6),
                         GlassPainting::white(0.12));
    }

    const qreal left = square.x() + m_iconSize + UsagePillRow::spacing;
    const qreal available = std::max<qreal>(0, width() - left);
    const QFont titleFont = appFont(QStringLiteral("Outfit-Medium"), 16);
    const QFont countFont = appFont(QStringLiteral("Outfit-Regular"), 11);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF countMetrics(countFont);
    const qreal block = titleMetrics.height() + 1 + countMetrics.height();
    const qreal top = (height() - block) / 2;
    painter.setFont(titleFont);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(left, top, available, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(tamsoText(QStringLiteral("other")), Qt::ElideRight, available));
    painter.setFont(countFont);
    painter.setPen(GlassPainting::white(0.6));
    painter.drawText(QRectF(left, top + titleMetrics.height() + 1, available, countMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     countMetrics.elidedText(
                         tamsoCountText(QStringLiteral("%lld more app"), QStringLiteral("%lld more apps"), m_count),
                         Qt::ElideRight, available));
}
