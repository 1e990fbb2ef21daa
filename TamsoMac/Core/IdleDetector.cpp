#include "TamsoMac/Core/IdleDetector.h"

#include <algorithm>

#include "platform/InputMonitor.h"
#include "platform/Platform.h"
#include "platform/UserDefaults.h"

double IdleDetector::idleThreshold() const
{
    const QVariant stored = UserDefaults::standard()->value(thresholdKey);
    if (stored.typeId() != QMetaType::LongLong)
        return 180.0;
    return static_cast<double>(std::max<qint64>(1, stored.toLongLong())) * 60.0;
}

double IdleDetector::secondsSinceLastInput() const
{
    return Platform::input().secondsSinceLastInput();
}
