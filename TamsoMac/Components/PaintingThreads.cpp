#include "TamsoMac/Components/PaintingThreads.h"

#include <QThreadPool>

#include <algorithm>

namespace PaintingThreads {

void keepLargeFillsOnOneThread()
{
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

QList<QRect> bands(const QRect &rect, qreal devicePixelRatio)
{
    // Qt hands a fill to the pool from 96 rows of spans on; 64 rows leave room for a rim's spans.
    constexpr qreal kRows = 64;
    const int height = std::max(1, int(kRows / std::max<qreal>(1, devicePixelRatio)));
    QList<QRect> pieces;
    for (int top = rect.top(); top <= rect.bottom(); top += height)
        pieces.append(QRect(rect.left(), top, rect.width(), std::min(height, rect.bottom() + 1 - top)));
    return pieces;
}

} // namespace PaintingThreads
