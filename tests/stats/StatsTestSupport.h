#pragma once

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>
#include <QTimeZone>

#include "TamsoMac/Core/UsageStore.h"
#include "TamsoMac/Helpers/DayKey.h"
#include "TamsoMac/Models/AppUsageEntry.h"
#include "ImageChecks.h"
#include "ScopedTimeZone.h"
#include "TestEnvironment.h"

using namespace Qt::StringLiterals;

// The statistics cases: a clock set to a chosen local moment and day files written into the private
// data folder. Dates run in a zone with daylight-saving changes (2026: 29 March and 25 October), so 23-
// and 25-hour days are part of the cases, not an accident of the machine's zone.
class StatsTest : public TamsoTest
{
protected:
    static QDateTime local(int year, int month, int day, int hour = 12, int minute = 0)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::systemTimeZone());
    }

    void setNow(const QDateTime &now) { clock().setNow(now); }

    struct Use
    {
        QString key;
        double seconds;
        QString name = {};
    };

    // The day's usage file, written as the tracker writes it.
    void writeDay(const QDate &date, const QList<Use> &uses)
    {
        QList<AppUsageEntry> entries;
        for (const Use &use : uses)
            entries.append({use.key, use.name.isEmpty() ? use.key : use.name, use.seconds, DayKey::fromDate(date)});
        UsageStore().save(entries, DayKey::fromDate(date));
    }

    // A day file with exactly these bytes (damaged ones too).
    void writeRawDay(const QDate &date, const QByteArray &bytes)
    {
        UsageStore store;
        QFile file(store.fileName(DayKey::fromDate(date)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private:
    ScopedTimeZone m_zone {"Europe/Berlin"};
};
