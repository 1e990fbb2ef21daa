#include "TamsoMac/Helpers/DayKey.h"

#include <QRegularExpression>

#include "platform/Clock.h"

QString DayKey::fromDate(const QDate &date)
{
    if (!date.isValid())
        return {};
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

QString DayKey::fromDateTime(const QDateTime &moment)
{
    return fromDate(moment.toLocalTime().date());
}

QString DayKey::today()
{
    return daysAgo(0);
}

QString DayKey::daysAgo(int days)
{
    const QDate today = Clock::current().now().toLocalTime().date();
    return fromDate(today.addDays(-days));
}

std::optional<QDate> DayKey::parse(const QString &key)
{
    static const QRegularExpression shape(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    const auto match = shape.match(key);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}
