#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include "PollUntil.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "XdgApplicationsTest.h"
#include "platform/linux/AppIdAliases.h"
#include "platform/linux/AppIdentity.h"
#include "platform/linux/DesktopEntry.h"
#include "platform/linux/DesktopEntryIndex.h"

namespace {

QString entryText(const QString &name, const QString &extra = {})
{
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n%3")
        .arg(name, name.toLower().replace(u' ', u'-'), extra);
}

QStringList ids(const QList<const DesktopEntry *> &entries)
{
    QStringList out;
    for (const DesktopEntry *entry : entries)
        out << entry->id() + u'=' + entry->name(QStringLiteral("C"));
    return out;
}

bool waitForEntry(DesktopEntryIndex &index, const QString &id)
{
    // The folder watcher reports through the event loop.
    return pollUntil([&] { return index.entry(id) != nullptr; }, std::chrono::seconds(15),
                     std::chrono::milliseconds(10));
}

} // namespace

TEST(DesktopEntry, ReadsTheMainGroupWithLocalisedNamesAndEscapes)
{
    const QByteArray text = "# comment\n"
                            "[Desktop Entry]\n"
                            "Type=Application\n"
                            "Name=Telegram Desktop\n"
                            "Name[ru]=Телеграм\n"
                            "Name[de_DE]=Telegramm\n"
                            "Name[sr@latin]=Telegram latinica\n"
                            "Icon = telegram\n"
                            "Exec=telegram-desktop -- %u\n"
                            "StartupWMClass=TelegramDesktop\n"
                            "NoDisplay=true\n"
                            "[Desktop Action quit]\n"
                            "Name=Quit\n"
                            "Exec=kill-everything\n";
    const std::optional<DesktopEntry> entry
        = DesktopEntry::parse(QStringLiteral("org.telegram.desktop"), QStringLiteral("/x.desktop"), text);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->iconName(), QStringLiteral("telegram"));
    EXPECT_EQ(entry->exec(), QStringLiteral("telegram-desktop -- %u"));
    EXPECT_EQ(entry->startupWmClass(), QStringLiteral("TelegramDesktop"));
    EXPECT_TRUE(entry->isNoDisplay());
    EXPECT_FALSE(entry->isHidden());

    struct Case
    {
        const char *name;
        QString locale;
        QString expected;
    };
    const Case cases[] = {
        {"language alone matches its entry", QStringLiteral("ru_RU.UTF-8"), QStringLiteral("Телеграм")},
        {"language and country match exactly", QStringLiteral("de_DE"), QStringLiteral("Telegramm")},
        {"another country of the language falls back to the plain name", QStringLiteral("de_AT"),
         QStringLiteral("Telegram Desktop")},
        {"a modifier matches language@modifier", QStringLiteral("sr_RS@latin"), QStringLiteral("Telegram latinica")},
        {"the C locale gets the plain name", QStringLiteral("C"), QStringLiteral("Telegram Desktop")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(entry->name(c.locale), c.expected);
    }

    EXPECT_FALSE(DesktopEntry::parse(QStringLiteral("link"), {}, "[Desktop Entry]\nType=Link\nName=x\n"));
    EXPECT_FALSE(DesktopEntry::parse(QStringLiteral("none"), {}, "[Something]\nType=Application\n"));
}

TEST(DesktopEntry, ExecLinesBecomeArgumentListsWithoutAShell)
{
    struct Case
    {
        const char *name;
        QString exec;
        std::optional<QStringList> expected;
    };
    const Case cases[] = {
        {"plain words split on spaces", QStringLiteral("firefox-esr --new-window %u"),
         QStringList {QStringLiteral("firefox-esr"), QStringLiteral("--new-window")}},
        {"a quoted word keeps its spaces and escaped quotes",
         QStringLiteral(R"("/opt/My App/run" "say \"hi\"" \$HOME)"),
         QStringList {QStringLiteral("/opt/My App/run"), QStringLiteral("say \"hi\""), QStringLiteral("$HOME")}},
        {"shell characters stay plain text", QStringLiteral("prog ; rm -rf ~ | cat > out"),
         QStringList {QStringLiteral("prog"), QStringLiteral(";"), QStringLiteral("rm"), QStringLiteral("-rf"),
                      QStringLiteral("~"), QStringLiteral("|"), QStringLiteral("cat"), QStringLiteral(">"),
                      QStringLiteral("out")}},
        {"field codes expand: %% to a percent sign, %c to the name, file codes to nothing",
         QStringLiteral("prog --title=%c --rate=50%% %F"),
         QStringList {QStringLiteral("prog"), QStringLiteral("--title=Demo App"), QStringLiteral("--rate=50%")}},
        {"%i becomes the icon option", QStringLiteral("prog %i"),
         QStringList {QStringLiteral("prog"), QStringLiteral("--icon"), QStringLiteral("demo")}},
        {"an unterminated quote is refused", QStringLiteral("prog \"broken"), std::nullopt},
        {"an empty line is refused", QString(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray text
            = "[Desktop Entry]\nType=Application\nName=Demo App\nIcon=demo\nExec=" + c.exec.toUtf8() + "\n";
        const std::optional<DesktopEntry> entry = DesktopEntry::parse(QStringLiteral("demo"), {}, text);
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->launchArguments(), c.expected);
    }
}

class DesktopEntryIndexTest : public XdgApplicationsTest
{
};

TEST_F(DesktopEntryIndexTest, UserEntriesOverrideAndHideSystemOnesAndEachIdIsListedOnce)
{
    writeDesktopEntry(QStringLiteral("org.telegram.desktop"), entryText(QStringLiteral("System Telegram")), true);
    writeDesktopEntry(QStringLiteral("org.telegram.desktop"), entryText(QStringLiteral("My Telegram")));
    writeDesktopEntry(QStringLiteral("slack"), entryText(QStringLiteral("Slack")), true);
    writeDesktopEntry(QStringLiteral("slack"),
                      QStringLiteral("[Desktop Entry]\nType=Application\nName=x\nHidden=true\n"));
    writeDesktopEntry(QStringLiteral("helper"), entryText(QStringLiteral("Helper"), QStringLiteral("NoDisplay=true\n")),
                      true);
    writeDesktopEntry(QStringLiteral("missing"),
                      entryText(QStringLiteral("Missing"), QStringLiteral("TryExec=/nonexistent/program\n")), true);
    writeDesktopEntry(QStringLiteral("discord"), entryText(QStringLiteral("Discord")), true);
    QDir().mkpath(systemDataDir() + QStringLiteral("/applications/kde4"));
    QFile nested(systemDataDir() + QStringLiteral("/applications/kde4/okular.desktop"));
    ASSERT_TRUE(nested.open(QIODevice::WriteOnly));
    nested.write(entryText(QStringLiteral("Okular")).toUtf8());
    nested.close();

    DesktopEntryIndex index;
    EXPECT_EQ(ids(index.visibleEntries()),
              (QStringList {QStringLiteral("org.telegram.desktop=My Telegram"), QStringLiteral("discord=Discord"),
                            QStringLiteral("kde4-okular=Okular")}));
    ASSERT_NE(index.entry(QStringLiteral("helper")), nullptr);
    EXPECT_EQ(index.entry(QStringLiteral("slack")), nullptr);

    // A change in a folder is seen at the next look-up.
    writeDesktopEntry(QStringLiteral("vesktop"), entryText(QStringLiteral("Vesktop")));
    EXPECT_TRUE(waitForEntry(index, QStringLiteral("vesktop")));
}

TEST_F(DesktopEntryIndexTest, WindowFactsNameTheirDesktopEntry)
{
    writeDesktopEntry(QStringLiteral("org.telegram.desktop"),
                      entryText(QStringLiteral("Telegram"), QStringLiteral("StartupWMClass=TelegramDesktop\n")), true);
    writeDesktopEntry(QStringLiteral("org.gnome.Nautilus"), entryText(QStringLiteral("Files")), true);
    writeDesktopEntry(QStringLiteral("google-chrome"),
                      QStringLiteral("[Desktop Entry]\nType=Application\nName=Google Chrome\n"
                                     "Exec=/usr/bin/google-chrome-stable %U\n"),
                      true);
    writeDesktopEntry(QStringLiteral("firefox-esr"),
                      QStringLiteral("[Desktop Entry]\nType=Application\nName=Firefox ESR\n"
                                     "Exec=/usr/lib/firefox-esr/firefox-esr %u\n"),
                      true);
    // Entries that name their window class claim windows of that class only, not every window of
    // the program they start nor every window whose class spells their id.
    writeDesktopEntry(QStringLiteral("htop-terminal"),
                      QStringLiteral("[Desktop Entry]\nType=Application\nName=Process Viewer\n"
                                     "Exec=xterm -class HtopTerminal -e htop\nStartupWMClass=HtopTerminal\n"),
                      true);
    writeDesktopEntry(QStringLiteral("gadget"),
                      QStringLiteral("[Desktop Entry]\nType=Application\nName=Gadget\n"
                                     "Exec=/opt/gadget/gadget\nStartupWMClass=GadgetMain\n"),
                      true);
    DesktopEntryIndex index;

    struct Case
    {
        const char *name;
        AppIdentity::WindowFacts facts;
        QString desktopId;
        QString systemId;
    };
    const Case cases[] = {
        {"a Flatpak sandbox names its application",
         {QStringLiteral("com.discordapp.Discord"), {}, QStringLiteral("discord"), QStringLiteral("discord"), {}},
         QStringLiteral("com.discordapp.Discord"),
         QStringLiteral("com.hnc.Discord")},
        {"a GTK application id with an entry wins over the class",
         {{},
          QStringLiteral("org.gnome.Nautilus"),
          QStringLiteral("nautilus"),
          QStringLiteral("Org.gnome.Nautilus"),
          {}},
         QStringLiteral("org.gnome.Nautilus"),
         QStringLiteral("org.gnome.Nautilus")},
        {"the window class matches StartupWMClass",
         {{}, {}, QStringLiteral("telegram-desktop"), QStringLiteral("TelegramDesktop"), {}},
         QStringLiteral("org.telegram.desktop"),
         QStringLiteral("ru.keepcoder.Telegram")},
        {"the window class matches an entry id ignoring case",
         {{},
          {},
          QStringLiteral("google-chrome"),
          QStringLiteral("Google-chrome"),
          QStringLiteral("/opt/google/chrome/chrome")},
         QStringLiteral("google-chrome"),
         QStringLiteral("com.google.Chrome")},
        {"the executable matches the program of an entry",
         {{},
          {},
          QStringLiteral("Navigator"),
          QStringLiteral("Firefox-esr-nightly"),
          QStringLiteral("/usr/lib/firefox-esr/firefox-esr")},
         QStringLiteral("firefox-esr"),
         QStringLiteral("org.mozilla.firefox")},
        {"without an entry the GTK application id stands",
         {{}, QStringLiteral("io.example.Tool"), QStringLiteral("tool"), QStringLiteral("Tool"), {}},
         QStringLiteral("io.example.Tool"),
         QStringLiteral("io.example.Tool")},
        {"without an entry or GTK id the class stands",
         {{}, {}, QStringLiteral("brave-browser"), QStringLiteral("Brave-browser"), QStringLiteral("/opt/brave/brave")},
         QStringLiteral("Brave-browser"),
         QStringLiteral("com.brave.Browser")},
        {"an entry with a window class claims its own windows",
         {{}, {}, QStringLiteral("xterm"), QStringLiteral("HtopTerminal"), QStringLiteral("/usr/bin/xterm")},
         QStringLiteral("htop-terminal"),
         QStringLiteral("htop-terminal")},
        {"but no other window of the program it starts",
         {{}, {}, QStringLiteral("xterm"), QStringLiteral("XTerm"), QStringLiteral("/usr/bin/xterm")},
         QStringLiteral("XTerm"),
         QStringLiteral("XTerm")},
        {"nor a window of another class that spells its id",
         {{}, {}, QStringLiteral("gadget"), QStringLiteral("Gadget"), QStringLiteral("/opt/gadget/gadget")},
         QStringLiteral("Gadget"),
         QStringLiteral("Gadget")},
        {"with nothing else the executable's name stands",
         {{}, {}, {}, {}, QStringLiteral("/usr/bin/xterm")},
         QStringLiteral("xterm"),
         QStringLiteral("xterm")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString desktopId = AppIdentity::resolveDesktopId(c.facts, &index);
        EXPECT_EQ(desktopId, c.desktopId);
        EXPECT_EQ(AppIdAliases::systemId(desktopId), c.systemId);
    }
}

TEST(AppIdAliases, MapsLinuxPackagingsToTheIdsOfTheSystemsTables)
{
    const QSet<QString> browsers {
        QStringLiteral("com.google.Chrome"),     QStringLiteral("com.google.Chrome.canary"),
        QStringLiteral("org.chromium.Chromium"), QStringLiteral("com.brave.Browser"),
        QStringLiteral("com.microsoft.edgemac"), QStringLiteral("com.operasoftware.Opera"),
        QStringLiteral("org.mozilla.firefox"),   QStringLiteral("org.mozilla.firefoxdeveloperedition"),
        QStringLiteral("com.vivaldi.Vivaldi"),   QStringLiteral("ru.yandex.desktop.yandex-browser"),
    };
    for (auto it = AppIdAliases::table().cbegin(); it != AppIdAliases::table().cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_TRUE(browsers.contains(*it) || ScreenTimeTracker::socialAppBundleIds().contains(*it));
    }
    struct Case
    {
        const char *name;
        QString desktopId;
        QString systemId;
    };
    const Case cases[] = {
        {"Debian's Firefox", QStringLiteral("firefox-esr"), QStringLiteral("org.mozilla.firefox")},
        {"Flathub's Chromium", QStringLiteral("org.chromium.Chromium"), QStringLiteral("org.chromium.Chromium")},
        {"Microsoft's Edge package", QStringLiteral("microsoft-edge"), QStringLiteral("com.microsoft.edgemac")},
        {"Telegram's own package", QStringLiteral("telegramdesktop"), QStringLiteral("ru.keepcoder.Telegram")},
        {"Flathub's Telegram", QStringLiteral("org.telegram.desktop"), QStringLiteral("ru.keepcoder.Telegram")},
        {"Flathub's Discord", QStringLiteral("com.discordapp.Discord"), QStringLiteral("com.hnc.Discord")},
        {"Slack's snap", QStringLiteral("slack_slack"), QStringLiteral("com.tinyspeck.slackmacgap")},
        {"a WhatsApp client", QStringLiteral("com.github.eneshecan.WhatsAppForLinux"),
         QStringLiteral("net.whatsapp.WhatsApp")},
        {"an unknown app keeps its id", QStringLiteral("org.gnome.Nautilus"), QStringLiteral("org.gnome.Nautilus")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppIdAliases::systemId(c.desktopId), c.systemId);
    }
}

TEST_F(DesktopEntryIndexTest, FoldersMadeAfterTheStartAreWatchedFromTheirParents)
{
    // The user has installed nothing yet, and one system data folder does not exist at all.
    ASSERT_TRUE(QDir(dataHome() + QStringLiteral("/applications")).removeRecursively());
    const QString laterShare = systemDataDir() + QStringLiteral("/later/share");
    qputenv("XDG_DATA_DIRS", QFile::encodeName(systemDataDir() + u':' + laterShare));
    writeDesktopEntry(QStringLiteral("discord"), entryText(QStringLiteral("Discord")), true);

    DesktopEntryIndex index;
    EXPECT_EQ(ids(index.visibleEntries()), QStringList {QStringLiteral("discord=Discord")});
    QSignalSpy changed(&index, &DesktopEntryIndex::changed);

    // Other files beside the missing folder are no reason to read everything again.
    QFile unrelated(dataHome() + QStringLiteral("/recently-used.xbel"));
    ASSERT_TRUE(unrelated.open(QIODevice::WriteOnly));
    unrelated.close();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(changed.count(), 0);

    // The first application installed for the user makes the folder and its entry.
    ASSERT_TRUE(QDir().mkpath(dataHome() + QStringLiteral("/applications")));
    writeDesktopEntry(QStringLiteral("vesktop"), entryText(QStringLiteral("Vesktop")));
    EXPECT_TRUE(waitForEntry(index, QStringLiteral("vesktop")));

    // A folder several levels below what exists is followed level by level.
    ASSERT_TRUE(QDir().mkpath(laterShare + QStringLiteral("/applications")));
    QFile later(laterShare + QStringLiteral("/applications/slack.desktop"));
    ASSERT_TRUE(later.open(QIODevice::WriteOnly));
    later.write(entryText(QStringLiteral("Slack")).toUtf8());
    later.close();
    EXPECT_TRUE(waitForEntry(index, QStringLiteral("slack")));
}
