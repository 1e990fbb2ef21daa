#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>

#include "QtPrinters.h"
#include "TestEnvironment.h"
#include "platform/linux/KWinScriptEndpoint.h"

namespace {

// Our endpoint on the test session bus, with a second connection of this process standing in for KWin
// (it owns the name KWin's would be) and calling as our script does.
class KWinScriptEndpointTest : public TamsoTest
{
protected:
    void SetUp() override
    {
        TamsoTest::SetUp();
        m_kwin = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-kwin"));
        ASSERT_TRUE(m_kwin.isConnected());
        ASSERT_TRUE(m_kwin.registerService(m_kwinName));
        m_endpoint = std::make_unique<KWinScriptEndpoint>(QDBusConnection::sessionBus(), m_kwinName);
        ASSERT_TRUE(m_endpoint->hasKWin());
        m_endpoint->setToken(kToken);
        ASSERT_TRUE(QDBusConnection::sessionBus().registerObject(QLatin1String(KWinScriptEndpoint::Path),
                                                                 m_endpoint.get(), QDBusConnection::ExportAllSlots));
    }

    void TearDown() override
    {
        QDBusConnection::sessionBus().unregisterObject(QLatin1String(KWinScriptEndpoint::Path));
        m_endpoint.reset();
        m_kwin.unregisterService(m_kwinName);
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-kwin"));
        TamsoTest::TearDown();
    }

    // As our script calls: with the token it was given, unless the test says otherwise.
    QDBusPendingReply<QStringList> takeRequests(const QDBusConnection &from, const QString &token = kToken)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QDBusConnection::sessionBus().baseService(), QLatin1String(KWinScriptEndpoint::Path),
            QStringLiteral("com.tamso.mac.KWinScript"), QStringLiteral("takeRequests"));
        message << token;
        return from.asyncCall(message, 30000);
    }

    static inline const QString kToken = QStringLiteral("0123456789abcdef0123456789abcdef");

    // A name of this case's own: the cases run side by side on one bus.
    const QString m_kwinName = QStringLiteral("org.tamso.test.KWin%1").arg(QCoreApplication::applicationPid());
    QDBusConnection m_kwin {QString()};
    std::unique_ptr<KWinScriptEndpoint> m_endpoint;
};

TEST_F(KWinScriptEndpointTest, TheScriptsCallGetsRequestsAtOnceOrWhenTheyComeOrEmptyBeforeTheBusGivesUp)
{
    // Asked for while no call waits: handed over with the next one.
    m_endpoint->request(QStringLiteral("close"), QStringLiteral("{a}"));
    QDBusPendingReply<QStringList> ready = takeRequests(m_kwin);
    ASSERT_TRUE(waitFor([&] { return ready.isFinished(); }));
    EXPECT_EQ(ready.value(), (QStringList {QStringLiteral("close"), QStringLiteral("{a}")}));

    // A waiting call is answered the moment a request comes.
    QDBusPendingReply<QStringList> waiting = takeRequests(m_kwin);
    settle();
    EXPECT_FALSE(waiting.isFinished());
    m_endpoint->request(QStringLiteral("minimize"), QStringLiteral("{b}"));
    ASSERT_TRUE(waitFor([&] { return waiting.isFinished(); }));
    EXPECT_EQ(waiting.value(), (QStringList {QStringLiteral("minimize"), QStringLiteral("{b}")}));

    // Nothing to ask: answered empty before the bus would end the call, so the script calls again.
    QDBusPendingReply<QStringList> idle = takeRequests(m_kwin);
    settle();
    advance(KWinScriptEndpoint::WaitLimit - std::chrono::milliseconds(1));
    settle();
    EXPECT_FALSE(idle.isFinished());
    advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitFor([&] { return idle.isFinished(); }));
    EXPECT_FALSE(idle.isError());
    EXPECT_EQ(idle.value(), QStringList());
}

TEST_F(KWinScriptEndpointTest, AnotherClientIsRefusedAndAnotherKWinStartsAfresh)
{
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"));
    m_endpoint->request(QStringLiteral("close"), QStringLiteral("{a}"));
    QDBusPendingReply<QStringList> refused = takeRequests(other);
    ASSERT_TRUE(waitFor([&] { return refused.isFinished(); }));
    EXPECT_EQ(refused.error().type(), QDBusError::AccessDenied);

    // KWin's name passes to another connection: what the old one was to get is dropped, and only the
    // new one is heard.
    int changes = 0;
    QObject::connect(m_endpoint.get(), &KWinScriptEndpoint::kwinChanged, m_endpoint.get(), [&] { ++changes; });
    m_kwin.unregisterService(m_kwinName);
    ASSERT_TRUE(other.registerService(m_kwinName));
    ASSERT_TRUE(waitFor([&] { return changes >= 1 && m_endpoint->hasKWin(); }));
    QDBusPendingReply<QStringList> oldKWin = takeRequests(m_kwin);
    ASSERT_TRUE(waitFor([&] { return oldKWin.isFinished(); }));
    EXPECT_EQ(oldKWin.error().type(), QDBusError::AccessDenied);
    QDBusPendingReply<QStringList> newKWin = takeRequests(other);
    settle();
    EXPECT_FALSE(newKWin.isFinished()) << "the request for the old KWin's window was handed on";

    other.unregisterService(m_kwinName);
    QDBusConnection::disconnectFromBus(QStringLiteral("other"));
}

TEST_F(KWinScriptEndpointTest, KWinsOwnConnectionIsHeardOnlyWithThisStartsToken)
{
    // Every script KWin runs calls on KWin's connection: only the token tells ours from another's.
    m_endpoint->request(QStringLiteral("close"), QStringLiteral("{a}"));
    QStringList added;
    QObject::connect(m_endpoint.get(), &KWinScriptEndpoint::added, m_endpoint.get(),
                     [&added](const QString &id) { added.append(id); });
    for (const QString &token :
         {QString(), QStringLiteral("0123456789abcdef0123456789abcdee"), kToken.left(31), kToken + QLatin1Char('0')}) {
        SCOPED_TRACE(token.toStdString());
        QDBusPendingReply<QStringList> refused = takeRequests(m_kwin, token);
        ASSERT_TRUE(waitFor([&] { return refused.isFinished(); }));
        EXPECT_EQ(refused.error().type(), QDBusError::AccessDenied);
        QDBusMessage add = QDBusMessage::createMethodCall(
            QDBusConnection::sessionBus().baseService(), QLatin1String(KWinScriptEndpoint::Path),
            QStringLiteral("com.tamso.mac.KWinScript"), QStringLiteral("windowAdded"));
        add << token << QStringLiteral("{forged}") << QString() << QString() << QStringLiteral("Forged")
            << QStringLiteral("1");
        QDBusPendingCall forged = m_kwin.asyncCall(add);
        ASSERT_TRUE(waitFor([&] { return forged.isFinished(); }));
        EXPECT_TRUE(forged.isError());
    }
    EXPECT_TRUE(added.isEmpty());

    QDBusPendingReply<QStringList> ours = takeRequests(m_kwin);
    ASSERT_TRUE(waitFor([&] { return ours.isFinished(); }));
    EXPECT_EQ(ours.value(), (QStringList {QStringLiteral("close"), QStringLiteral("{a}")}))
        << "the request waited for our script";

    // A script loaded again gets a new token; the old one is heard no more.
    m_endpoint->setToken(KWinScriptEndpoint::makeToken());
    QDBusPendingReply<QStringList> old = takeRequests(m_kwin);
    ASSERT_TRUE(waitFor([&] { return old.isFinished(); }));
    EXPECT_EQ(old.error().type(), QDBusError::AccessDenied);
    EXPECT_NE(KWinScriptEndpoint::makeToken(), KWinScriptEndpoint::makeToken());
    EXPECT_EQ(KWinScriptEndpoint::makeToken().size(), 32);
}

} // namespace
