#include "TamsoMac/Core/IdleDetector.h"

#include <algorithm>

#include "platform/InputMonitor.h"
#include "platform/Platform.h"
#include "platform/UserDefaults.h"

double IdleDetector::idleThreshold() const
{
    const std::optional<qint64> minutes = storedMinutes();
    if (!minutes)
        return 180.0;
    return static_cast<double>(std::max<qint64>(1, *minutes)) * 60.0;
}

std::optional<qint64> IdleDetector::storedMinutes()
{
    return UserDefaults::standard()->load<qint64>(
        thresholdKey,
        [](const QVariant &v) {
            return v.typeId() == QMetaType::LongLong ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
        },
        QStringLiteral("3 minutes"));
}

double IdleDetector::secondsSinceLastInput() const
{
    return Platform::input().secondsSinceLastInput();
}
