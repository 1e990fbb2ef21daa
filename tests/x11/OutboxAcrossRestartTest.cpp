// The real application, linked to the test backend, is killed right after a linked unlock was queued:
// the next start sends that spend, once. Real processes on the test display; waits are real and
// bounded to a few seconds.
#include <QAbstractButton>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <memory>
#include <optional>

#include "AppIds.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacTokenSyncQueue.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Models/SoftBlockConfig.h"
#include "TamsoMac/Views/Shield/ShieldOverlayView.h"
#include "TestBackend.h"
#include "X11Fixture.h"
#include "cloud/AuthClient.h"
#include "cloud/CloudApp.h"
#include "cloud/KeychainSecretStore.h"
#include "platform/UserDefaults.h"
#include "platform/linux/ShieldWindowSupport.h"

using namespace std::chrono_literals;

namespace {

const QString kUid = QStringLiteral("u1");
const QString kTelegramName = QStringLiteral("Telegram Desktop");
constexpr qint64 kPrice = 200;

class OutboxAcrossRestart : public X11Test
{
protected:
    void SetUp() override
    {
        X11Test::SetUp();
        ASSERT_TRUE(m_backend.start());
        m_backend.setDocument(QStringLiteral("users/u1"), {{QStringLiteral("progressTokenBalance"), 1'000}});
        m_backend.setDocument(QStringLiteral("users/u1/macDevices/this-mac"),
                              {{QStringLiteral("deviceName"), QStringLiteral("test")}});
        m_configPath = tempPath() + QStringLiteral("/cloud.json");
        QFile config(m_configPath);
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QJsonDocument(m_backend.config().toJson()).toJson());
    }

    void TearDown() override
    {
        stopApp();
        CloudApp::replaceForTesting(m_backend.config(), secretStorePointer());
        m_backend.stop();
        X11Test::TearDown();
    }

    // Signs in as the pairing does, so that the sign-in is kept where the app finds it: the session
    // file and the desktop keyring.
    bool signInForTheApp()
    {
        CloudApp::replaceForTesting(m_backend.config(), std::make_shared<KeychainSecretStore>());
        bool answered = false;
        AuthClient::shared()->signInWithCustomToken(m_backend.mintCustomToken(kUid), &m_context,
                                                    [&answered](const CloudResult<QString> &) { answered = true; });
        return waitUntil([&] { return answered && QFile::exists(AuthClient::sessionFilePath()); }, 10s);
    }

    void startApp()
    {
        // The app reads from disk what this test stored, and changes reach the disk a turn later.
        UserDefaults::standard()->sync();
        QProcessEnvironment settings;
        settings.insert(QStringLiteral("TAMSO_CLOUD_CONFIG"), m_configPath);
        m_app = startTamso(settings);
        ASSERT_TRUE(m_app);
    }

    void stopApp()
    {
        if (m_app && m_app->state() != QProcess::NotRunning) {
            m_app->kill();
            m_app->waitForFinished(3000);
        }
    }

    // The outbox as the app last stored it, read straight from the file: nothing when the file or the
    // key is not there (an empty list once the app has settled everything).
    static std::optional<QList<MacTokenSyncQueue::Op>> storedOps()
    {
        QFile file(UserDefaults::standardFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
        const QJsonValue outbox = stored.value(MacTokenSyncQueue::storageKey);
        if (!outbox.isObject())
            return std::nullopt;
        // Each stored value is tagged with its type; the outbox is kept as bytes, in base64.
        const QJsonValue data = outbox.toObject().value(QLatin1String("data"));
        if (!data.isString())
            return std::nullopt;
        QList<MacTokenSyncQueue::Op> ops;
        const QByteArray bytes = QByteArray::fromBase64(data.toString().toLatin1());
        for (const QJsonValue &value : QJsonDocument::fromJson(bytes).array()) {
            if (auto op = MacTokenSyncQueue::Op::fromJson(value.toObject()))
                ops.append(*op);
        }
        return ops;
    }

    // What the app keeps, for a failure message: the keys of its stored settings.
    static QString storedKeys()
    {
        QFile file(UserDefaults::standardFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("(no settings file: %1)").arg(file.errorString());
        return QJsonDocument::fromJson(file.readAll()).object().keys().join(QStringLiteral(", "));
    }

    // The app's shield window, once it shows: override-redirect, mapped, and the app's own.
    std::optional<xcb_window_t> shieldWindow()
    {
        xcb_connection_t *c = x()->connection();
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, x()->root()), nullptr), &std::free);
        if (!tree)
            return std::nullopt;
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr), &std::free);
            if (!attributes || !attributes->override_redirect || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            if (x()->property32(children[i], x()->atom("_NET_WM_PID")).value(0) == uint32_t(m_app->processId()))
                return children[i];
        }
        return std::nullopt;
    }

    // Where the app's shield puts its unlock button: the same card, laid out here for the same screen.
    static QPoint unlockButtonCentre(const QRect &screen)
    {
        registerFonts();
        ShieldContent content;
        content.appName = kTelegramName;
        content.mode = FocusMode::soft;
        content.unlockCost = kPrice;
        content.unlockMinutes = 15;
        content.tokenBalance = 1'000;
        ShieldOverlayView view(content, {}, {});
        view.setGeometry(screen);
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.show();
        QAbstractButton *button = view.unlockButton();
        return button ? button->mapTo(&view, button->rect().center()) + screen.topLeft() : QPoint();
    }

    // The app in soft mode over a blocked chat window, linked to this backend: the user pays an
    // unlock while the server is away, and the app is killed with the spend stored in its outbox.
    // Leaves the backend stopped.
    void queueSpendAndKill(std::optional<MacTokenSyncQueue::Op> &out)
    {
        ASSERT_TRUE(signInForTheApp()) << "the sign-in needs the keyring that scripts/test.sh starts";
        // Soft mode with the chat app blocked, as the focus-mode sheet leaves it.
        SoftBlockConfig config;
        config.blockedBundleIds = {kTelegram};
        config.blockedAppNames = {{kTelegram, kTelegramName}};
        UserDefaults::standard()->set(AppBlocker::softKey, config.encode());
        UserDefaults::standard()->set(AppBlocker::modeKey, rawValue(FocusMode::soft));
        UserDefaults::standard()->set(QStringLiteral("onboardingCompleted"), true);
        writeDesktopEntry(QStringLiteral("org.telegram.desktop"),
                          QStringLiteral("[Desktop Entry]\nType=Application\nName=Telegram Desktop\n"
                                         "Exec=telegram-desktop\nStartupWMClass=TamsoTestChat\n"));

        startApp();
        ASSERT_TRUE(waitUntil([&] { return m_backend.requestCount(QStringLiteral("get:users/u1")) >= 1; }, 15s))
            << "the app did not take up the kept sign-in";
        TestWindowProcess chat({QStringLiteral("--class"), QStringLiteral("TamsoTestChat")});
        ASSERT_TRUE(chat.start());
        ASSERT_TRUE(activate(chat));
        ASSERT_TRUE(waitUntil([&] { return shieldWindow().has_value(); }, 15s)) << "no shield over the blocked app";
        // The account's balance has long come; now the server goes away, so the spend can only wait in the
        // outbox.
        m_backend.stop();
        const std::optional<QRect> screen = ShieldWindowSupport::mainScreenGeometry();
        ASSERT_TRUE(screen.has_value());
        const QPoint unlock = unlockButtonCentre(*screen);
        ASSERT_FALSE(unlock.isNull());
        // A click during the shield's fade-in may find it not yet taking clicks; once paid, the shield is
        // gone and a further click lands on the app.
        QList<MacTokenSyncQueue::Op> queued;
        for (int attempt = 0; attempt < 5 && queued.isEmpty(); ++attempt) {
            clickOnScreen(unlock);
            waitUntil([&] { return !(queued = storedOps().value_or(QList<MacTokenSyncQueue::Op>())).isEmpty(); }, 2s);
        }
        ASSERT_FALSE(queued.isEmpty()) << "no spend stored";
        ::kill(pid_t(m_app->processId()), SIGKILL);
        ASSERT_TRUE(m_app->waitForFinished(3000));
        ASSERT_EQ(queued.size(), 1);
        const MacTokenSyncQueue::Op spend = queued.first();
        EXPECT_EQ(spend.kind, MacTokenSyncQueue::Op::Kind::spend);
        EXPECT_EQ(spend.amount, kPrice);
        EXPECT_EQ(spend.uid, kUid);
        out = spend;
    }

    int spendsFor(const QString &key) const
    {
        int count = 0;
        for (const TestBackend::LoggedRequest &request : m_backend.requests(QStringLiteral("spendTokensFromMac"))) {
            if (request.json().value(QStringLiteral("data")).toObject().value(QStringLiteral("idempotencyKey")) == key)
                ++count;
        }
        return count;
    }

    bool outboxEmptied(std::chrono::milliseconds limit)
    {
        return waitUntil(
            [&] {
                const auto ops = storedOps();
                return ops && ops->isEmpty();
            },
            limit);
    }

    TestBackend m_backend;
    QString m_configPath;
    std::unique_ptr<QProcess> m_app;
    QObject m_context;
};

} // namespace

TEST_F(OutboxAcrossRestart, ASpendQueuedRightBeforeTheAppIsKilledIsSentOnceAfterTheRestart)
{
    std::optional<MacTokenSyncQueue::Op> queued;
    queueSpendAndKill(queued);
    ASSERT_TRUE(queued);
    const MacTokenSyncQueue::Op spend = *queued;

    // Back online, the next start settles it: the outbox is stored again, empty.
    ASSERT_TRUE(m_backend.start());
    ASSERT_EQ(storedOps().value_or(QList<MacTokenSyncQueue::Op>()).size(), 1)
        << "stored: " << storedKeys().toStdString();
    startApp();
    ASSERT_TRUE(outboxEmptied(15s)) << "the spend was not settled; stored: " << storedKeys().toStdString()
                                    << "; spend requests: "
                                    << m_backend.requestCount(QStringLiteral("spendTokensFromMac"));
    EXPECT_EQ(spendsFor(spend.id), 1);
    EXPECT_EQ(m_backend.requestCount(QStringLiteral("spendTokensFromMac")), 1);
    EXPECT_EQ(m_backend.balance(kUid), 1'000 - kPrice);
}

TEST_F(OutboxAcrossRestart, ASpendTheServerTookJustBeforeTheKillIsChargedOnce)
{
    std::optional<MacTokenSyncQueue::Op> queued;
    queueSpendAndKill(queued);
    ASSERT_TRUE(queued);
    const MacTokenSyncQueue::Op spend = *queued;

    // The server had the request and answered, but the app was killed before it stored the answer:
    // the same spend, by its key, reached the server just before the kill.
    ASSERT_TRUE(m_backend.start());
    std::optional<CloudResult<QJsonObject>> answered;
    MacAccountManager::callAuthedFunction(QStringLiteral("spendTokensFromMac"),
                                          {{QStringLiteral("amount"), spend.amount},
                                           {QStringLiteral("category"), QStringLiteral("mac_unlock")},
                                           {QStringLiteral("description"), spend.description},
                                           {QStringLiteral("idempotencyKey"), spend.id}},
                                          &m_context, [&answered](const CloudResult<QJsonObject> &r) { answered = r; });
    // The cloud clients of this process run on the manual scheduler: what they post is run here.
    ASSERT_TRUE(waitUntil(
        [&] {
            scheduler().runPending();
            return answered.has_value();
        },
        10s))
        << "the server did not answer the spend";
    ASSERT_TRUE(answered->ok());
    ASSERT_EQ(m_backend.balance(kUid), 1'000 - kPrice);

    // The next start sends it again, as it must not know better; the server charges it once.
    startApp();
    ASSERT_TRUE(outboxEmptied(15s)) << "the spend was not settled; stored: " << storedKeys().toStdString();
    EXPECT_EQ(spendsFor(spend.id), 2) << "sent again after the restart";
    EXPECT_EQ(m_backend.balance(kUid), 1'000 - kPrice) << "charged twice";
}
