#include "TamsoMac/Core/BrowserTracker.h"

#include "platform/Accessibility.h"
#include "platform/Platform.h"
#include "TamsoMac/Core/SocialSelection.h"

namespace {

bool isHorizontalSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmedHorizontally(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isHorizontalSpace(text.at(begin)))
        ++begin;
    while (end > begin && isHorizontalSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

const QSet<QString> &BrowserTracker::browserBundleIds()
{
    static const QSet<QString> ids {
        QStringLiteral("com.apple.Safari"),
        QStringLiteral("com.google.Chrome"),
        QStringLiteral("com.google.Chrome.canary"),
        QStringLiteral("org.chromium.Chromium"),
        QStringLiteral("company.thebrowser.Browser"),
        QStringLiteral("com.brave.Browser"),
        QStringLiteral("com.microsoft.edgemac"),
        QStringLiteral("com.operasoftware.Opera"),
        QStringLiteral("org.mozilla.firefox"),
        QStringLiteral("org.mozilla.firefoxdeveloperedition"),
        QStringLiteral("com.vivaldi.Vivaldi"),
        QStringLiteral("ru.yandex.desktop.yandex-browser"),
        QStringLiteral("com.nickvision.browser"),
    };
    return ids;
}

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

const QList<QString> &BrowserTracker::browserSuffixes()
{
    static const QList<QString> suffixes {
        QStringLiteral(" \u2014 Google Chrome"),
        QStringLiteral(" - Google Chrome"),
        QStringLiteral(" \u2014 Safari"),
        QStringLiteral(" - Safari"),
        QStringLiteral(" \u2014 Arc"),
        QStringLiteral(" - Arc"),
        QStringLiteral(" \u2014 Brave"),
        QStringLiteral(" - Brave"),
        QStringLiteral(" \u2014 Microsoft Edge"),
        QStringLiteral(" - Microsoft Edge"),
        QStringLiteral(" \u2014 Opera"),
        QStringLiteral(" - Opera"),
        QStringLiteral(" \u2014 Mozilla Firefox"),
        QStringLiteral(" - Mozilla Firefox"),
        QStringLiteral(" \u2014 Firefox"),
        QStringLiteral(" - Firefox"),
        QStringLiteral(" \u2014 Vivaldi"),
        QStringLiteral(" - Vivaldi"),
        QStringLiteral(" \u2014 Yandex Browser"),
        QStringLiteral(" - Yandex Browser"),
        QStringLiteral(" \u2014 Zen Browser"),
        QStringLiteral(" - Zen Browser"),
        // How the same browsers end their titles on Linux.
        QStringLiteral(" \u2014 Chromium"),
        QStringLiteral(" - Chromium"),
        QStringLiteral(" \u2014 Microsoft\u200b Edge"),
        QStringLiteral(" - Microsoft\u200b Edge"),
        QStringLiteral(" \u2014 Mozilla Firefox Private Browsing"),
        QStringLiteral(" - Mozilla Firefox Private Browsing"),
        QStringLiteral(" \u2014 Firefox Developer Edition"),
        QStringLiteral(" - Firefox Developer Edition"),
    };
    return suffixes;
}

const QList<QPair<QString, QString>> &BrowserTracker::domainPatterns()
{
    static const QList<QPair<QString, QString>> patterns {
        {QStringLiteral("YouTube"), QStringLiteral("youtube.com")},
        {QStringLiteral("Reddit"), QStringLiteral("reddit.com")},
        {QStringLiteral("Twitter"), QStringLiteral("x.com")},
        {QStringLiteral(" / X"), QStringLiteral("x.com")},
        {QStringLiteral("Facebook"), QStringLiteral("facebook.com")},
        {QStringLiteral("Instagram"), QStringLiteral("instagram.com")},
        {QStringLiteral("TikTok"), QStringLiteral("tiktok.com")},
        {QStringLiteral("LinkedIn"), QStringLiteral("linkedin.com")},
        {QStringLiteral("Pinterest"), QStringLiteral("pinterest.com")},
        {QStringLiteral("Twitch"), QStringLiteral("twitch.tv")},
        {QStringLiteral("Discord"), QStringLiteral("discord.com")},
        {QStringLiteral("Telegram"), QStringLiteral("web.telegram.org")},
        {QStringLiteral("WhatsApp"), QStringLiteral("web.whatsapp.com")},
        {QStringLiteral("Gmail"), QStringLiteral("mail.google.com")},
        {QStringLiteral("Google Docs"), QStringLiteral("docs.google.com")},
        {QStringLiteral("Google Sheets"), QStringLiteral("docs.google.com")},
        {QStringLiteral("Google Drive"), QStringLiteral("drive.google.com")},
        {QStringLiteral("GitHub"), QStringLiteral("github.com")},
        {QStringLiteral("Stack Overflow"), QStringLiteral("stackoverflow.com")},
        {QStringLiteral("Amazon"), QStringLiteral("amazon.com")},
        {QStringLiteral("Netflix"), QStringLiteral("netflix.com")},
        {QStringLiteral("Hulu"), QStringLiteral("hulu.com")},
        {QStringLiteral("Notion"), QStringLiteral("notion.so")},
        {QStringLiteral("Slack"), QStringLiteral("slack.com")},
        {QStringLiteral("Figma"), QStringLiteral("figma.com")},
        {QStringLiteral("ChatGPT"), QStringLiteral("chatgpt.com")},
        {QStringLiteral("Claude"), QStringLiteral("claude.ai")},
        {QStringLiteral("Hacker News"), QStringLiteral("news.ycombinator.com")},
        {QStringLiteral("VK"), QStringLiteral("vk.com")},
        {QStringLiteral("\u041e\u0434\u043d\u043e\u043a\u043b\u0430\u0441\u0441\u043d\u0438\u043a\u0438"),
         QStringLiteral("ok.ru")},
    };
    return patterns;
}

std::optional<QString> BrowserTracker::getActiveWindowTitle()
{
    return Platform::accessibility().focusedWindowTitle();
}

std::optional<QString> BrowserTracker::extractSite(const QString &windowTitle, const QString &browserBundleId)
{
    return extractSite(windowTitle, browserBundleId, SocialSelection::shared()->customDomains());
}

std::optional<QString> BrowserTracker::extractSite(const QString &windowTitle, const QString &browserBundleId,
                                                   const QSet<QString> &customDomains)
{
    if (!browserBundleIds().contains(browserBundleId))
        return std::nullopt;

    QString title = windowTitle;
    for (const QString &suffix : browserSuffixes()) {
        if (title.endsWith(suffix)) {
            title.chop(suffix.size());
            break;
        }
    }
    title = trimmedHorizontally(title);
    if (title.isEmpty() || title == QLatin1String("New Tab") || title == QLatin1String("Start Page"))
        return std::nullopt;

    for (const auto &[keyword, site] : domainPatterns()) {
        if (title.contains(keyword, Qt::CaseInsensitive))
            return site;
    }
    for (const QString &custom : customDomains) {
        if (!custom.isEmpty() && title.contains(custom, Qt::CaseInsensitive))
            return custom;
    }
    return QStringLiteral("other");
}
