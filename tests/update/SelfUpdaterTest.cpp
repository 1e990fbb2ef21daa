#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>

#include <zlib.h>

#include "TamsoMac/Core/MacUpdateManager.h"
#include "TamsoMac/Core/UpdateFeed.h"
#include "TamsoMac/Core/UpdateSignature.h"
#include "TamsoMac/Core/UpdateToastController.h"
#include "TestEnvironment.h"
#include "TestHttpServer.h"
#include "platform/InstallTree.h"

using Kind = UpdateToastState::Kind;

namespace {

// One member of a test archive: a file, a folder ('5') or a link ('2', with its target).
struct Entry
{
    QByteArray name;
    QByteArray content;
    char type = '0';
    QByteArray linkTarget;
    int mode = 0644;
};

QByteArray octal(qint64 value, int width)
{
    return QByteArray::number(value, 8).rightJustified(width - 1, '0') + '\0';
}

// A ustar archive of the entries, gzip-compressed: made here so a test can put in what no honest
// release tool would ("../x", links).
QByteArray tarGz(const QList<Entry> &entries)
{
    QByteArray tar;
    for (const Entry &entry : entries) {
        QByteArray header(512, '\0');
        header.replace(0, entry.name.size(), entry.name);
        header.replace(100, 8, octal(entry.mode, 8));
        header.replace(108, 8, octal(0, 8));
        header.replace(116, 8, octal(0, 8));
        header.replace(124, 12, octal(entry.type == '0' ? entry.content.size() : 0, 12));
        header.replace(136, 12, octal(0, 12));
        header[156] = entry.type;
        header.replace(157, entry.linkTarget.size(), entry.linkTarget);
        header.replace(257, 6, QByteArray("ustar\0", 6));
        header.replace(263, 2, "00");
        header.replace(148, 8, QByteArray(8, ' '));
        unsigned sum = 0;
        for (char c : std::as_const(header))
            sum += static_cast<unsigned char>(c);
        header.replace(148, 8, QByteArray::number(sum, 8).rightJustified(6, '0') + QByteArray("\0 ", 2));
        tar += header;
        if (entry.type == '0') {
            tar += entry.content;
            tar += QByteArray((512 - entry.content.size() % 512) % 512, '\0');
        }
    }
    tar += QByteArray(1024, '\0');

    z_stream stream = {};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(tar.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(tar.data());
    stream.avail_in = uInt(tar.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// A release as it should be: the new executable and the new resources.
QList<Entry> goodRelease()
{
    return {
        {"bin/", {}, '5', {}, 0755},
        {"bin/tamso", "#!new version\n", '0', {}, 0755},
        {"share/", {}, '5', {}, 0755},
        {"share/tamso/", {}, '5', {}, 0755},
        {"share/tamso/strings.json", "{\"new\": true}", '0', {}, 0644},
        {"share/tamso/install-manifest",
         "share/tamso/strings.json\nshare/tamso/install-manifest\nbin/tamso\n",
         '0',
         {},
         0644},
    };
}

class RecordingPanel final : public UpdateToastPanel
{
public:
    explicit RecordingPanel(int *fadeOuts)
        : m_fadeOuts(fadeOuts)
    {
    }
    void fadeIn(std::chrono::milliseconds) override { }
    void fadeOut(std::chrono::milliseconds) override { ++*m_fadeOuts; }

private:
    int *m_fadeOuts;
};

} // namespace

class SelfUpdaterTest : public TamsoTest
{
protected:
    void SetUp() override
    {
        TamsoTest::SetUp();
        std::tie(m_publicKey, m_secretKey) = UpdateSignature::generateKeyPair();
        m_server = std::make_unique<TestHttpServer>(
            [this](const TestHttpServer::Request &request, TestHttpServer::Responder responder) {
                m_requests.append(request.path);
                if (m_files.contains(request.path))
                    responder.respond(200, m_files.value(request.path), "application/octet-stream");
                else
                    responder.respond(404, "{}");
            });
        ASSERT_TRUE(m_server->listen());

        // An install the user owns: <prefix>/bin/tamso beside <prefix>/share/tamso.
        m_prefix = tempPath() + QStringLiteral("/opt/tamso");
        ASSERT_TRUE(QDir().mkpath(m_prefix + QStringLiteral("/bin")));
        ASSERT_TRUE(QDir().mkpath(m_prefix + QStringLiteral("/share/tamso")));
        writeFile(executable(), "#!old version\n");
        QFile::setPermissions(executable(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeFile(m_prefix + QStringLiteral("/share/tamso/strings.json"), "{\"old\": true}");

        m_manager = std::make_unique<MacUpdateManager>();
        UpdateToastController *toast = m_manager->toast();
        toast->setScreenArea([] { return std::optional<QRect>(QRect(0, 0, 1920, 1080)); });
        toast->setPanelFactory([this](UpdateToastModel *, const QRect &) {
            ++m_panelsMade;
            return std::make_unique<RecordingPanel>(&m_fadeOuts);
        });
        m_manager->setRelaunch([this] { ++m_relaunches; });
    }

    void TearDown() override
    {
        InstallTree::setStepHookForTesting({});
        m_manager.reset();
        m_server.reset();
        TamsoTest::TearDown();
    }

    QString executable() const { return m_prefix + QStringLiteral("/bin/tamso"); }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString url(const char *path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->port()).arg(QString::fromLatin1(path));
    }

    // Serves the archive and a feed for it; the signature is over signedArchive (the archive itself
    // unless a test changes it after signing) with the given secret key.
    // signedVersion is the version the signature was made for (a signature replayed from another
    // release), sizeChange what the feed adds to the archive's true size.
    void publish(const QString &version, const QByteArray &archive, std::optional<QByteArray> signedArchive = {},
                 std::optional<QByteArray> secretKey = {}, std::optional<QString> signedVersion = {},
                 qint64 sizeChange = 0)
    {
        const QString signedPath = tempPath() + QStringLiteral("/signed.tar.gz");
        writeFile(signedPath, signedArchive.value_or(archive));
        const std::optional<QByteArray> signature
            = UpdateSignature::signFile(signedPath, signedVersion.value_or(version), secretKey.value_or(m_secretKey));
        ASSERT_TRUE(signature.has_value());
        UpdateFeed feed;
        feed.version = version;
        feed.url = QUrl(url("/tamso.tar.gz"));
        feed.size = archive.size() + sizeChange;
        feed.signature = *signature;
        m_files.insert("/feed.json", feed.toJson());
        m_files.insert("/tamso.tar.gz", archive);
    }

    void startUpdater(std::function<std::optional<QDateTime>()> blockedUntil = {})
    {
        SelfUpdater::Settings settings;
        settings.feedUrl = url("/feed.json");
        settings.publicKey = QString::fromLatin1(m_publicKey.toBase64());
        settings.currentVersion = QStringLiteral("1.0.0");
        settings.executablePath = executable();
        settings.installBlockedUntil = std::move(blockedUntil);
        m_manager->start(settings);
        ASSERT_NE(m_manager->updater(), nullptr);
    }

    Kind toastKind() const { return m_manager->toast()->model()->state().kind(); }
    bool toastShows(Kind kind) const { return m_manager->toast()->hasPanel() && toastKind() == kind; }

    // Asks for a check and takes "update" once it is offered.
    void checkAndAccept()
    {
        m_manager->checkNow();
        ASSERT_TRUE(waitFor([this] { return toastShows(Kind::available); }));
        m_manager->toast()->model()->triggerUpdate();
    }

    bool installUntouched() const
    {
        const QStringList left = QDir(m_prefix).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        return readFile(executable()) == "#!old version\n"
            && readFile(m_prefix + QStringLiteral("/share/tamso/strings.json")) == "{\"old\": true}"
            && left == QStringList({QStringLiteral("bin"), QStringLiteral("share")})
            && !QFileInfo::exists(tempPath() + QStringLiteral("/opt/x"));
    }

    QByteArray m_publicKey;
    QByteArray m_secretKey;
    std::unique_ptr<TestHttpServer> m_server;
    QHash<QByteArray, QByteArray> m_files;
    QList<QByteArray> m_requests;
    QString m_prefix;
    std::unique_ptr<MacUpdateManager> m_manager;
    int m_panelsMade = 0;
    int m_fadeOuts = 0;
    int m_relaunches = 0;
};

TEST_F(SelfUpdaterTest, DriverCallbacksShowInTheToast)
{
    UpdateToastController *toast = m_manager->toast();
    auto run = [this] { advance(std::chrono::milliseconds(0)); };

    // A background check that finds nothing shows nothing.
    m_manager->noUpdateFound([] {});
    run();
    EXPECT_FALSE(toast->hasPanel());

    // A check the user asked for: checking, then up to date for 3 s.
    publish(QStringLiteral("1.0.0"), tarGz(goodRelease()));
    startUpdater();
    m_manager->checkNow();
    run();
    EXPECT_TRUE(toastShows(Kind::checking));
    EXPECT_TRUE(m_manager->userInitiated());
    ASSERT_TRUE(waitFor([this] { return toastShows(Kind::upToDate); }));
    EXPECT_FALSE(m_manager->userInitiated());
    EXPECT_EQ(m_panelsMade, 1);
    advance(std::chrono::milliseconds(2999));
    EXPECT_TRUE(toast->hasPanel());
    advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(toast->hasPanel());
    EXPECT_EQ(m_fadeOuts, 1);

    // A found update; "later" answers dismiss and closes the toast; later data changes nothing.
    std::optional<UpdateDriver::Choice> choice;
    UpdateFeed feed;
    feed.version = QStringLiteral("1.2.0");
    m_manager->updateFound(feed, [&choice](UpdateDriver::Choice c) { choice = c; });
    run();
    EXPECT_TRUE(toastShows(Kind::available));
    EXPECT_EQ(toast->model()->state().version(), QStringLiteral("1.2.0"));
    toast->model()->triggerDismiss();
    run();
    EXPECT_EQ(choice, UpdateDriver::Choice::dismiss);
    EXPECT_FALSE(toast->hasPanel());
    m_manager->downloadReceived(10);
    run();
    EXPECT_FALSE(toast->hasPanel());

    // A download: indeterminate until the size is known, capped at full.
    m_manager->downloadStarted([] {});
    run();
    EXPECT_TRUE(toastShows(Kind::downloading));
    EXPECT_FALSE(toast->model()->state().progress().has_value());
    m_manager->downloadLengthKnown(100);
    m_manager->downloadReceived(40);
    run();
    EXPECT_EQ(toast->model()->state().progress(), 0.4);
    m_manager->downloadReceived(90);
    run();
    EXPECT_EQ(toast->model()->state().progress(), 1.0);

    // An error while a toast is up shows for 4 s; an error with none up and no user check, not at all.
    m_manager->updaterFailed(QStringLiteral("the archive's signature does not match"), [] {});
    run();
    EXPECT_TRUE(toastShows(Kind::error));
    EXPECT_TRUE(logged(QStringLiteral("TamsoMac: updater error: the archive's signature does not match")));
    advance(std::chrono::milliseconds(4000));
    EXPECT_FALSE(toast->hasPanel());
    m_manager->updaterFailed(QStringLiteral("the update feed cannot be read"), [] {});
    run();
    EXPECT_FALSE(toast->hasPanel());
}

TEST_F(SelfUpdaterTest, NoFeedOrKeyMeansNoUpdater)
{
    m_manager->start(SelfUpdater::Settings {});
    EXPECT_EQ(m_manager->updater(), nullptr);
    EXPECT_TRUE(
        logged(QStringLiteral("TamsoMac: no TAMSO_UPDATE_FEED_URL in bundle — updater disabled (dev binary?)")));
    // "check for updates" still answers: this copy's updates come from where it was installed.
    m_manager->checkNow();
    advance(std::chrono::milliseconds(0));
    EXPECT_FALSE(m_manager->userInitiated());
    EXPECT_TRUE(toastShows(Kind::managedElsewhere));
}

TEST_F(SelfUpdaterTest, SignedReleaseInstallsAndRelaunches)
{
    publish(QStringLiteral("1.2.0"), tarGz(goodRelease()));
    startUpdater();
    checkAndAccept();
    ASSERT_TRUE(waitFor([this] { return m_relaunches == 1; }));

    EXPECT_EQ(readFile(executable()), "#!new version\n");
    EXPECT_TRUE(QFileInfo(executable()).isExecutable());
    EXPECT_EQ(readFile(m_prefix + QStringLiteral("/share/tamso/strings.json")), "{\"new\": true}");
    // The old files and the download are gone with the staging folder.
    EXPECT_EQ(QDir(m_prefix).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("bin"), QStringLiteral("share")}));
    advance(std::chrono::milliseconds(0));
    EXPECT_FALSE(m_manager->toast()->hasPanel());
}

TEST_F(SelfUpdaterTest, AnInstallWhoseUndoFailsLeavesTheOldFilesForTheNextStart)
{
    // The new executable cannot go in, and the old resources cannot come back.
    InstallTree::setStepHookForTesting([](const InstallTree::Step &step) {
        if (step.piece == QLatin1String("bin/tamso") && step.kind == InstallTree::Step::Kind::rename)
            return EIO;
        return step.undo && step.piece == QLatin1String("share/tamso/strings.json") ? EACCES : 0;
    });
    publish(QStringLiteral("1.2.0"), tarGz(goodRelease()));
    startUpdater();
    checkAndAccept();
    ASSERT_TRUE(waitFor([this] { return toastShows(Kind::error); }));
    InstallTree::setStepHookForTesting({});
    EXPECT_EQ(m_relaunches, 0);
    const QStringList staging
        = QDir(m_prefix).entryList({QStringLiteral(".tamso-update-*")}, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(staging.size(), 1) << "the only copy of the old resources stays";
    EXPECT_EQ(readFile(m_prefix + u'/' + staging.first() + QStringLiteral("/old/share/tamso/strings.json")),
              "{\"old\": true}");
    EXPECT_TRUE(std::any_of(logLines().cbegin(), logLines().cend(), [](const QString &line) {
        return line.startsWith(
            QLatin1String("TamsoMac: a failed update could not be undone (share/tamso/strings.json: "));
    })) << logLines().join(u'\n').toStdString();

    EXPECT_EQ(InstallTree::recoverInterruptedUpdates(executable()), 1);
    EXPECT_TRUE(installUntouched());
}

TEST_F(SelfUpdaterTest, UntrustedReleasesAreRefusedAndWriteNothing)
{
    const QByteArray good = tarGz(goodRelease());
    QByteArray changed = good;
    changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 0x55);
    QList<Entry> escaping = goodRelease();
    escaping.append({"share/tamso/../../../../x", "escaped", '0', {}, 0644});
    QList<Entry> linked = goodRelease();
    linked.append({"share/tamso/evil", {}, '2', "/etc/passwd", 0777});
    QList<Entry> absolute = goodRelease();
    absolute.append({"/tmp/x", "escaped", '0', {}, 0644});
    QList<Entry> device = goodRelease();
    device.append({"share/tamso/dev", {}, '3', {}, 0644});
    QList<Entry> hardLinked = goodRelease();
    hardLinked.append({"share/tamso/evil", {}, '1', "bin/tamso", 0644});

    struct Case
    {
        const char *name;
        QByteArray archive;
        std::optional<QByteArray> signedArchive;
        bool otherKey;
        std::optional<QString> signedVersion = {};
        qint64 sizeChange = 0;
    };
    const Case cases[] = {
        {"signed with another key", good, {}, true},
        {"archive changed after signing", changed, good, false},
        {"a valid signature replayed for another version", good, {}, false, QStringLiteral("1.1.0")},
        {"the feed announces more bytes than come", good, {}, false, {}, 1},
        {"the feed announces fewer bytes than come", good, {}, false, {}, -1},
        {"a member climbs out with ..", tarGz(escaping), {}, false},
        {"a member is a link", tarGz(linked), {}, false},
        {"a member is a hard link", tarGz(hardLinked), {}, false},
        {"a member has an absolute path", tarGz(absolute), {}, false},
        {"a member is a device", tarGz(device), {}, false},
    };
    startUpdater();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        publish(QStringLiteral("1.2.0"), c.archive, c.signedArchive,
                c.otherKey ? std::optional(UpdateSignature::generateKeyPair().second) : std::nullopt, c.signedVersion,
                c.sizeChange);
        checkAndAccept();
        ASSERT_TRUE(waitFor([this] { return toastShows(Kind::error); }));
        EXPECT_TRUE(installUntouched());
        EXPECT_EQ(m_relaunches, 0);
        advance(std::chrono::seconds(5));
    }
}

TEST_F(SelfUpdaterTest, SameOrOlderVersionIsNoUpdate)
{
    startUpdater();
    for (const char *version : {"1.0.0", "0.9.5"}) {
        SCOPED_TRACE(version);
        publish(QString::fromLatin1(version), tarGz(goodRelease()));
        m_manager->checkNow();
        ASSERT_TRUE(waitFor([this] { return toastShows(Kind::upToDate); }));
        EXPECT_FALSE(m_requests.contains("/tamso.tar.gz"));
        EXPECT_TRUE(installUntouched());
        advance(std::chrono::seconds(5));
    }
}

TEST_F(SelfUpdaterTest, InstallWaitsForAHardSessionPastGrace)
{
    std::optional<QDateTime> sessionEnd = clock().now().addSecs(45 * 60);
    publish(QStringLiteral("1.2.0"), tarGz(goodRelease()));
    startUpdater([&sessionEnd] { return sessionEnd; });
    checkAndAccept();
    ASSERT_TRUE(waitFor([this] { return toastShows(Kind::waitingForSession); }));
    EXPECT_TRUE(readFile(executable()) == "#!old version\n");
    advance(std::chrono::minutes(30));
    EXPECT_EQ(m_relaunches, 0);
    EXPECT_EQ(readFile(executable()), "#!old version\n");

    // The session ends (here early, by a surrender): the next look installs.
    sessionEnd.reset();
    advance(SelfUpdater::sessionRecheckInterval);
    ASSERT_TRUE(waitFor([this] { return m_relaunches == 1; }));
    EXPECT_EQ(readFile(executable()), "#!new version\n");
}

TEST_F(SelfUpdaterTest, ACopyThatBecameThePackageManagersMeanwhileIsNotReplaced)
{
    std::optional<QDateTime> sessionEnd = clock().now().addSecs(45 * 60);
    publish(QStringLiteral("1.2.0"), tarGz(goodRelease()));
    startUpdater([&sessionEnd] { return sessionEnd; });
    checkAndAccept();
    ASSERT_TRUE(waitFor([this] { return toastShows(Kind::waitingForSession); }));

    // While the session lasts, the system's package takes this copy over.
    writeFile(m_prefix + QStringLiteral("/share/tamso/package-managed"), "");
    sessionEnd.reset();
    advance(SelfUpdater::sessionRecheckInterval);
    ASSERT_TRUE(waitFor([this] { return toastShows(Kind::error); }));
    EXPECT_EQ(m_relaunches, 0);
    EXPECT_EQ(readFile(executable()), "#!old version\n");
    EXPECT_EQ(readFile(m_prefix + QStringLiteral("/share/tamso/strings.json")), "{\"old\": true}");
    EXPECT_EQ(QDir(m_prefix).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("bin"), QStringLiteral("share")}));
}

TEST_F(SelfUpdaterTest, PackageManagedCopyIsLeftAlone)
{
    writeFile(m_prefix + QStringLiteral("/share/tamso/package-managed"), "");
    publish(QStringLiteral("1.2.0"), tarGz(goodRelease()));
    startUpdater();
    m_manager->checkNow();
    advance(std::chrono::milliseconds(0));
    EXPECT_TRUE(toastShows(Kind::managedElsewhere));
    settle();
    EXPECT_TRUE(m_requests.isEmpty());
    EXPECT_EQ(readFile(executable()), "#!old version\n");
}
