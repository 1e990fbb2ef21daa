#include "TamsoMac/Core/BrowserTracker.h"

const QSet<QString> &BrowserTracker::socialDomains()
{
    static const QSet<QString> domains {
        QStringLiteral("youtube.com"),
        QStringLiteral("reddit.com"),
        QStringLiteral("x.com"),
        QStringLiteral("twitter.com"),
        QStringLiteral("facebook.com"),
        QStringLiteral("instagram.com"),
        QStringLiteral("tiktok.com"),
        QStringLiteral("linkedin.com"),
        QStringLiteral("pinterest.com"),
        QStringLiteral("twitch.tv"),
        QStringLiteral("discord.com"),
        QStringLiteral("web.telegram.org"),
        QStringLiteral("web.whatsapp.com"),
        QStringLiteral("vk.com"),
        QStringLiteral("ok.ru"),
        QStringLiteral("snapchat.com"),
    };
    return domains;
}
