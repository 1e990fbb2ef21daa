#include "TamsoMac/Components/PaintingThreads.h"

#include <QThreadPool>

namespace PaintingThreads {

void keepLargeFillsOnOneThread()
{
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

} // namespace PaintingThreads
