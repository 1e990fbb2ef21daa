#include "TamsoMac/Models/WebsiteCategory.h"

#include <initializer_list>

namespace {

QSet<QString> domainSet(std::initializer_list<const char *> domains)
{
    QSet<QString> set;
    set.reserve(qsizetype(domains.size()));
    for (const char *domain : domains)
        set.insert(QString(QLatin1String(domain)));
    return set;
}

const QSet<QString> &socialDomains()
{
    static const QSet<QString> set = domainSet({
        // Social networks, Western and Russian-language.
        "facebook.com",
        "instagram.com",
        "twitter.com",
        "x.com",
        "threads.net",
        "snapchat.com",
        "linkedin.com",
        "pinterest.com",
        "tumblr.com",
        "nextdoor.com",
        "bereal.com",
        "vk.com",
        "ok.ru",
        "my.mail.ru",
        // Messengers and the web clients of two of them.
        "discord.com",
        "telegram.org",
        "web.telegram.org",
        "whatsapp.com",
        "web.whatsapp.com",
        "messenger.com",
        // Short video and live streaming.
        "tiktok.com",
        "youtube.com",
        "twitch.tv",
        "kick.com",
        "likee.video",
        "triller.co",
        // Photo, art and design portfolios.
        "flickr.com",
        "500px.com",
        "vsco.co",
        "deviantart.com",
        "artstation.com",
        "behance.net",
        "dribbble.com",
        // Blogging.
        "medium.com",
        "substack.com",
        "blogger.com",
        "wordpress.com",
        "livejournal.com",
        "dzen.ru",
        // Questions and answers, community news.
        "reddit.com",
        "quora.com",
        "ask.fm",
        "news.ycombinator.com",
        "pikabu.ru",
        "habr.com",
        "vc.ru",
        // Alternative social networks.
        "mastodon.social",
        "bsky.app",
        "truthsocial.com",
        "gab.com",
        "minds.com",
        "mewe.com",
    });
    return set;
}

} // namespace

QString rawValue(WebsiteCategory category)
{
    switch (category) {
    case WebsiteCategory::social:
        return QStringLiteral("Social");
    case WebsiteCategory::video:
        return QStringLiteral("Video");
    case WebsiteCategory::news:
        return QStringLiteral("News");
    case WebsiteCategory::adult:
        return QStringLiteral("Adult");
    case WebsiteCategory::dating:
        return QStringLiteral("Dating");
    case WebsiteCategory::gambling:
        return QStringLiteral("Gambling");
    case WebsiteCategory::shopping:
        return QStringLiteral("Shopping");
    case WebsiteCategory::gaming:
        return QStringLiteral("Gaming");
    case WebsiteCategory::work:
        return QStringLiteral("Work");
    case WebsiteCategory::productivity:
        return QStringLiteral("Productivity");
    case WebsiteCategory::streaming:
        return QStringLiteral("Streaming");
    case WebsiteCategory::forums:
        return QStringLiteral("Forums");
    case WebsiteCategory::crypto:
        return QStringLiteral("Crypto");
    case WebsiteCategory::sports:
        return QStringLiteral("Sports");
    }
    return {};
}

std::optional<WebsiteCategory> websiteCategoryFromRawValue(const QString &text)
{
    for (const WebsiteCategory category : allWebsiteCategories()) {
        if (rawValue(category) == text)
            return category;
    }
    return std::nullopt;
}

const QSet<QString> &defaultDomains(WebsiteCategory category)
{
    switch (category) {
    case WebsiteCategory::social:
        return socialDomains();
    case WebsiteCategory::video: {
        static const QSet<QString> set = domainSet({
            "youtube.com",
            "vimeo.com",
            "dailymotion.com",
            "rumble.com",
            "odysee.com",
            "streamable.com",
            "twitch.tv",
            "rutube.ru",
            "vkvideo.ru",
            "bilibili.com",
        });
        return set;
    }
    case WebsiteCategory::news: {
        static const QSet<QString> set = domainSet({
            "cnn.com",
            "bbc.com",
            "nytimes.com",
            "theguardian.com",
            "reuters.com",
            "foxnews.com",
            "washingtonpost.com",
            "aljazeera.com",
            "news.google.com",
            "techmeme.com",
            "ria.ru",
            "lenta.ru",
            "rbc.ru",
            "tass.ru",
            "kommersant.ru",
            "meduza.io",
        });
        return set;
    }
    case WebsiteCategory::adult: {
        static const QSet<QString> set = domainSet({
            "pornhub.com",
            "xvideos.com",
            "xnxx.com",
            "xhamster.com",
            "youporn.com",
            "onlyfans.com",
            "chaturbate.com",
            "stripchat.com",
        });
        return set;
    }
    case WebsiteCategory::dating: {
        static const QSet<QString> set = domainSet({
            "tinder.com",
            "bumble.com",
            "hinge.co",
            "okcupid.com",
            "match.com",
            "badoo.com",
            "pof.com",
            "mamba.ru",
        });
        return set;
    }
    case WebsiteCategory::gambling: {
        static const QSet<QString> set = domainSet({
            "bet365.com",
            "williamhill.com",
            "betfair.com",
            "paddypower.com",
            "draftkings.com",
            "fanduel.com",
            "bwin.com",
            "unibet.com",
            "pokerstars.com",
            "888poker.com",
            "ggpoker.com",
        });
        return set;
    }
    case WebsiteCategory::shopping: {
        static const QSet<QString> set = domainSet({
            "amazon.com",
            "ebay.com",
            "aliexpress.com",
            "etsy.com",
            "walmart.com",
            "temu.com",
            "shein.com",
            "target.com",
            "bestbuy.com",
            "ikea.com",
            "ozon.ru",
            "wildberries.ru",
            "market.yandex.ru",
            "avito.ru",
        });
        return set;
    }
    case WebsiteCategory::gaming: {
        static const QSet<QString> set = domainSet({
            "store.steampowered.com",
            "epicgames.com",
            "gog.com",
            "itch.io",
            "roblox.com",
            "miniclip.com",
            "poki.com",
            "crazygames.com",
            "chess.com",
            "lichess.org",
        });
        return set;
    }
    case WebsiteCategory::work: {
        static const QSet<QString> set = domainSet({
            "slack.com",
            "teams.microsoft.com",
            "notion.so",
            "evernote.com",
            "trello.com",
            "asana.com",
            "monday.com",
            "clickup.com",
            "todoist.com",
            "linear.app",
        });
        return set;
    }
    case WebsiteCategory::productivity: {
        static const QSet<QString> set = domainSet({
            "docs.google.com",
            "sheets.google.com",
            "drive.google.com",
            "figma.com",
            "canva.com",
            "miro.com",
            "excalidraw.com",
            "airtable.com",
        });
        return set;
    }
    case WebsiteCategory::streaming: {
        static const QSet<QString> set = domainSet({
            "netflix.com",
            "hulu.com",
            "disneyplus.com",
            "max.com",
            "primevideo.com",
            "tv.apple.com",
            "paramountplus.com",
            "peacocktv.com",
            "kinopoisk.ru",
            "ivi.ru",
            "okko.tv",
        });
        return set;
    }
    case WebsiteCategory::forums: {
        static const QSet<QString> set = domainSet({
            "reddit.com",
            "quora.com",
            "news.ycombinator.com",
            "stackoverflow.com",
            "4chan.org",
            "pikabu.ru",
            "habr.com",
            "vc.ru",
            "dtf.ru",
        });
        return set;
    }
    case WebsiteCategory::crypto: {
        static const QSet<QString> set = domainSet({
            "coinmarketcap.com",
            "coingecko.com",
            "binance.com",
            "coinbase.com",
            "kraken.com",
            "bybit.com",
            "tradingview.com",
            "dexscreener.com",
            "etherscan.io",
            "blockchain.com",
        });
        return set;
    }
    case WebsiteCategory::sports: {
        static const QSet<QString> set = domainSet({
            "espn.com",
            "skysports.com",
            "bleacherreport.com",
            "flashscore.com",
            "livescore.com",
            "sofascore.com",
            "sports.ru",
            "championat.com",
        });
        return set;
    }
    }
    static const QSet<QString> none;
    return none;
}

const QList<WebsiteCategory> &allWebsiteCategories()
{
    static const QList<WebsiteCategory> categories {
        WebsiteCategory::social,
        WebsiteCategory::video,
        WebsiteCategory::news,
        WebsiteCategory::adult,
        WebsiteCategory::dating,
        WebsiteCategory::gambling,
        WebsiteCategory::shopping,
        WebsiteCategory::gaming,
        WebsiteCategory::work,
        WebsiteCategory::productivity,
        WebsiteCategory::streaming,
        WebsiteCategory::forums,
        WebsiteCategory::crypto,
        WebsiteCategory::sports,
    };
    return categories;
}
