#include "TamsoMac/Models/ScreenTimeBucket.h"

#include "TamsoMac/Helpers/Bundle.h"

QString rawValue(ScreenTimeBucket bucket)
{
    switch (bucket) {
    case ScreenTimeBucket::lt2:
        return QStringLiteral("lt2");
    case ScreenTimeBucket::h2to4:
        return QStringLiteral("h2to4");
    case ScreenTimeBucket::h4to6:
        return QStringLiteral("h4to6");
    case ScreenTimeBucket::h6to8:
        return QStringLiteral("h6to8");
    case ScreenTimeBucket::gt8:
        return QStringLiteral("gt8");
    }
    return {};
}

QString label(ScreenTimeBucket bucket)
{
    // The ranges are written with an en dash.
    switch (bucket) {
    case ScreenTimeBucket::lt2:
        return tamsoText(QStringLiteral("less than 2h"));
    case ScreenTimeBucket::h2to4:
        return tamsoText(QStringLiteral("2\u20134h"));
    case ScreenTimeBucket::h4to6:
        return tamsoText(QStringLiteral("4\u20136h"));
    case ScreenTimeBucket::h6to8:
        return tamsoText(QStringLiteral("6\u20138h"));
    case ScreenTimeBucket::gt8:
        return tamsoText(QStringLiteral("8h or more"));
    }
    return {};
}

double hours(std::optional<ScreenTimeBucket> bucket)
{
    if (!bucket)
        return 4;
    switch (*bucket) {
    case ScreenTimeBucket::lt2:
        return 2;
    case ScreenTimeBucket::h2to4:
        return 4;
    case ScreenTimeBucket::h4to6:
        return 6;
    case ScreenTimeBucket::h6to8:
        return 8;
    case ScreenTimeBucket::gt8:
        return 10;
    }
    return 4;
}

const QList<ScreenTimeBucket> &allScreenTimeBuckets()
{
    static const QList<ScreenTimeBucket> buckets
        = {ScreenTimeBucket::lt2, ScreenTimeBucket::h2to4, ScreenTimeBucket::h4to6, ScreenTimeBucket::h6to8,
           ScreenTimeBucket::gt8};
    return buckets;
}
