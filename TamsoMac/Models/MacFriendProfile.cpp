#include "TamsoMac/Models/MacFriendProfile.h"

#include "TamsoMac/Helpers/Bundle.h"

QString MacFriendProfile::label() const
{
    if (displayName && !displayName->isEmpty())
        return displayName->toLower();
    if (nickname && !nickname->isEmpty())
        return QLatin1Char('@') + nickname->toLower();
    return tamsoText(QStringLiteral("friend"));
}
