#pragma once

#include <QByteArray>
#include <QtGlobal>

// Runs a case in a chosen local time zone (the TZ variable) and gives the previous one back when it
// goes, so day arithmetic meets 23- and 25-hour days on purpose, not by the machine's zone.
class ScopedTimeZone
{
    Q_DISABLE_COPY_MOVE(ScopedTimeZone)

public:
    explicit ScopedTimeZone(const QByteArray &zone);
    ~ScopedTimeZone();

private:
    QByteArray m_saved;
};
