#include "TamsoMac/Core/ScreenTimeTracker.h"

#include "TamsoMac/Helpers/DayKey.h"

const QSet<QString> &ScreenTimeTracker::socialAppBundleIds()
{
    static const QSet<QString> ids {
        QStringLiteral("com.facebook.Facebook"),
        QStringLiteral("com.atebits.Tweetie2"),
        QStringLiteral("com.twitter.twitter-mac"),
        QStringLiteral("com.hnc.Discord"),
        QStringLiteral("ru.keepcoder.Telegram"),
        QStringLiteral("com.hammerandchisel.discord"),
        QStringLiteral("com.instagram.Instagram"),
        QStringLiteral("com.reddit.Reddit"),
        QStringLiteral("com.zhiliaoapp.musically"),
        QStringLiteral("com.tiktok.live.macOS"),
        QStringLiteral("com.snapchat.Snapchat"),
        QStringLiteral("com.pinterest.Pinterest"),
        QStringLiteral("com.linkedin.LinkedIn"),
        QStringLiteral("com.facebook.Messenger"),
        QStringLiteral("net.whatsapp.WhatsApp"),
        QStringLiteral("com.vk.vkclient"),
        QStringLiteral("com.tinyspeck.slackmacgap"),
    };
    return ids;
}

QString ScreenTimeTracker::dateString(int daysAgo)
{
    return DayKey::daysAgo(daysAgo);
}
