#include "ScopedTimeZone.h"

#include <time.h>

ScopedTimeZone::ScopedTimeZone(const QByteArray &zone)
    : m_saved(qgetenv("TZ"))
{
    qputenv("TZ", zone);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (m_saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", m_saved);
    tzset();
}
