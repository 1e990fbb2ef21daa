#include "platform/linux/AppIdAliases.h"

namespace {

struct Alias
{
    const char *systemId;
    std::initializer_list<const char *> desktopIds;
};

// Desktop ids as the distributions' packages, the publishers' own packages, Flathub and the Snap store
// name them (snaps as "<snap>_<app>").
const Alias kAliases[] = {
    // Browsers.
    {"org.mozilla.firefox", {"firefox", "firefox-esr", "org.mozilla.firefox", "firefox_firefox", "firefox-bin"}},
    {"org.mozilla.firefoxdeveloperedition",
     {"firefox-developer-edition", "firefox-devedition", "firefoxdeveloperedition", "org.mozilla.firefox.devedition"}},
    {"org.chromium.Chromium",
     {"chromium", "chromium-browser", "org.chromium.chromium", "chromium_chromium", "chromium-freeworld"}},
    {"com.google.Chrome",
     {"google-chrome", "google-chrome-stable", "google-chrome-beta", "google-chrome-unstable", "com.google.chrome"}},
    {"com.google.Chrome.canary", {"google-chrome-canary"}},
    {"com.brave.Browser",
     {"brave-browser", "brave-browser-stable", "brave-browser-beta", "brave-browser-nightly", "com.brave.browser",
      "brave_brave"}},
    {"com.microsoft.edgemac",
     {"microsoft-edge", "microsoft-edge-stable", "microsoft-edge-beta", "microsoft-edge-dev", "com.microsoft.edge"}},
    {"com.operasoftware.Opera",
     {"opera", "opera-stable", "opera-beta", "opera-developer", "com.opera.opera", "opera_opera"}},
    {"com.vivaldi.Vivaldi",
     {"vivaldi", "vivaldi-stable", "vivaldi-snapshot", "com.vivaldi.vivaldi", "vivaldi_vivaldi-stable"}},
    {"ru.yandex.desktop.yandex-browser",
     {"yandex-browser", "yandex-browser-stable", "yandex-browser-beta", "yandex-browser-corporate",
      "ru.yandex.browser"}},
    // Social and messaging applications.
    {"ru.keepcoder.Telegram",
     {"telegramdesktop", "telegram-desktop", "org.telegram.desktop", "telegram", "telegram-desktop_telegram-desktop",
      "org.telegram.desktop.webview"}},
    {"com.hnc.Discord",
     {"discord", "com.discordapp.discord", "discord_discord", "discord-ptb", "discord-canary",
      "com.discordapp.discordcanary", "vesktop", "dev.vencord.vesktop"}},
    {"com.tinyspeck.slackmacgap", {"slack", "com.slack.slack", "slack_slack"}},
    {"net.whatsapp.WhatsApp",
     {"whatsapp-for-linux", "com.github.eneshecan.whatsappforlinux", "whatsapp-desktop-linux",
      "io.github.mimbrero.whatsappdesktop", "zapzap", "com.rtosta.zapzap", "whatsie", "com.ktechpit.whatsie",
      "whatsapp-linux-app", "wasistlos", "com.github.xeco23.wasistlos"}},
    {"com.facebook.Messenger", {"caprine", "com.sindresorhus.caprine", "caprine_caprine"}},
    {"com.vk.vkclient", {"vk", "vk-messenger", "vkmessenger", "com.vk.messenger"}},
};

} // namespace

const QHash<QString, QString> &AppIdAliases::table()
{
    static const QHash<QString, QString> aliases = [] {
        QHash<QString, QString> map;
        for (const Alias &alias : kAliases) {
            for (const char *desktopId : alias.desktopIds)
                map.insert(QString::fromLatin1(desktopId).toLower(), QString::fromLatin1(alias.systemId));
        }
        return map;
    }();
    return aliases;
}

QString AppIdAliases::systemId(const QString &desktopId)
{
    const auto it = table().constFind(desktopId.toLower());
    return it == table().cend() ? desktopId : *it;
}
