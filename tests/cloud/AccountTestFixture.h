#pragma once

#include <QBuffer>
#include <QImage>

#include <ostream>

#include "CloudTestFixture.h"
#include "TamsoMac/Core/MacAccountManager.h"

inline void PrintTo(const MacAccountManager::PairingState &state, std::ostream *os)
{
    static const char *const names[] = {"idle", "creating", "waiting", "signingIn", "failed"};
    *os << names[static_cast<int>(state.kind())];
    if (state.kind() == MacAccountManager::PairingState::Kind::waiting)
        *os << '(' << state.rid().toStdString() << ", " << state.code().toStdString() << ')';
}

// The account manager against the test backend.
class AccountTest : public CloudTest
{
protected:
    using PairingState = MacAccountManager::PairingState;

    MacAccountManager &account() { return *MacAccountManager::shared(); }

    // Signs `uid` in (its document seeded when it has none) and waits until the manager has the
    // account linked and mirrored.
    void link(const QString &uid)
    {
        if (!backend.document(QStringLiteral("users/") + uid))
            backend.setDocument(QStringLiteral("users/") + uid, {{QStringLiteral("progressTokenBalance"), 100}});
        account();
        signIn(uid);
        ASSERT_TRUE(waitFor([&] { return account().linkedUid() == uid && account().mirror().has_value(); }));
    }

    // Moves virtual time on and lets every request it started come back and be handled.
    void pass(std::chrono::milliseconds time)
    {
        advance(time);
        EXPECT_TRUE(waitForQuiet());
    }

    static QByteArray png(const QColor &color, QSize size = QSize(8, 8))
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
};
