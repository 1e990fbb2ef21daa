#pragma once

#include <QObject>

#include <optional>

#include "TamsoMac/Core/MacAccountManager.h"
#include "TestBackend.h"
#include "TestEnvironment.h"
#include "cloud/AuthClient.h"
#include "cloud/CloudApp.h"
#include "cloud/CloudResult.h"
#include "cloud/HttpClient.h"

// A case against the local test backend: the backend runs on 127.0.0.1 and the cloud clients are
// configured for it, with the case's in-memory keyring.
class CloudTest : public TamsoTest
{
protected:
    void SetUp() override
    {
        TamsoTest::SetUp();
        ASSERT_TRUE(backend.start());
        CloudApp::replaceForTesting(backend.config(), secretStorePointer());
    }

    void TearDown() override
    {
        TamsoTest::TearDown();
        backend.stop();
    }

    // As after a restart of the application: fresh clients, the same keyring and files.
    void restart() { CloudApp::replaceForTesting(backend.config(), secretStorePointer()); }

    AuthClient *auth() { return AuthClient::shared(); }

    QString signIn(const QString &uid)
    {
        std::optional<CloudResult<QString>> result;
        auth()->signInWithCustomToken(backend.mintCustomToken(uid), &context,
                                      [&result](const CloudResult<QString> &r) { result = r; });
        EXPECT_TRUE(waitFor([&] { return result.has_value(); }));
        EXPECT_TRUE(result && result->ok());
        return result && result->ok() ? result->value() : QString();
    }

    // The phone account "phone-user" signed in and linked to this computer, with the given balance on
    // the server and in the mirror. Without the account's document the account mirror would end the link.
    void linkPhoneAccount(qint64 balance)
    {
        backend.setDocument(QStringLiteral("users/phone-user"), {{QStringLiteral("progressTokenBalance"), balance}});
        backend.setDocument(QStringLiteral("users/phone-user/macDevices/this-mac"),
                            {{QStringLiteral("deviceName"), QStringLiteral("test")}});
        MacAccountManager::shared()->setLinkedUidForTesting(signIn(QStringLiteral("phone-user")));
        MacAccountManager::shared()->setMirrorForTesting(MacAccountManager::MirroredAccount {.tokenBalance = balance});
    }

    // Nothing of the cloud clients is on the wire or due to start now.
    bool waitForQuiet()
    {
        return waitFor([] { return CloudApp::shared()->http()->activeRequests() == 0; });
    }

    // Waits for a callback that stores into `slot` and returns the value.
    template<typename T> T await(std::optional<T> &slot)
    {
        EXPECT_TRUE(waitFor([&] { return slot.has_value(); })) << "no answer within the time limit";
        return slot.value();
    }

    TestBackend backend;
    QObject context;
};
