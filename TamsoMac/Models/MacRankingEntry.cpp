#include "TamsoMac/Models/MacRankingEntry.h"

#include "TamsoMac/Helpers/Bundle.h"

QString MacRankingEntry::displayLabel() const
{
    if (nickname && !nickname->isEmpty())
        return QLatin1Char('@') + nickname->toLower();
    if (displayName && !displayName->isEmpty())
        return displayName->toLower();
    return tamsoText(QStringLiteral("user"));
}
