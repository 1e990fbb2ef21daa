#pragma once

#include <QList>
#include <QRect>

// Qt's raster painter hands every fill taller than about a hundred rows to the threads of the global
// thread pool, one piece per thread, and waits for them. For the large translucent layers of our
// screens, repainted many times a second, waking and waiting for those threads cost more than the
// fills themselves; one thread keeps the hand-off cheap. Nothing of ours may wait inside that pool,
// since every large fill would then wait behind it.
namespace PaintingThreads {

// Called once, right after the application object is made.
void keepLargeFillsOnOneThread();

// The rectangle (in logical pixels) cut into bands few enough device rows high that Qt fills each on
// the painting thread itself: a small place repainted many times a second costs less drawn band by band
// than handed to the pool's thread and waited for.
QList<QRect> bands(const QRect &rect, qreal devicePixelRatio);

} // namespace PaintingThreads
