#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include "TamsoMac/Core/UpdateDownload.h"
#include "TestEnvironment.h"

using namespace std::chrono_literals;

class UpdateDownloadTest : public TamsoTest
{
};

TEST_F(UpdateDownloadTest, AServerThatTricklesIsGivenUpAtTheDeadline)
{
    // Announces a full archive, then sends a byte at a time, never pausing long enough to stall.
    constexpr qint64 size = 4 * 1024 * 1024;
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QPointer<QTcpSocket> client;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        client = server.nextPendingConnection();
        QObject::connect(client, &QTcpSocket::readyRead, client, [&client] {
            if (!client->readAll().contains("\r\n\r\n"))
                return;
            client->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                          + QByteArray::number(size) + "\r\n\r\nx");
        });
    });

    qint64 received = 0;
    std::optional<std::optional<QString>> result;
    UpdateDownload::Callbacks callbacks;
    callbacks.received = [&received](qint64 bytes) { received += bytes; };
    callbacks.finished = [&result](std::optional<QString> failure) { result = std::move(failure); };
    UpdateDownload download(QUrl(QStringLiteral("http://127.0.0.1:%1/tamso.tar.gz").arg(server.serverPort())),
                            tempPath() + QStringLiteral("/update.tar.gz"), size, std::move(callbacks));
    ASSERT_TRUE(waitFor([&received] { return received == 1; })) << "the first byte arrives";

    const auto deadline = UpdateDownload::deadline(size);
    EXPECT_EQ(deadline, UpdateDownload::minimumDeadline) << "a small archive gets the floor";
    std::chrono::milliseconds elapsed {0};
    const auto step = UpdateDownload::stallTimeout - 10s;
    while (!result && elapsed < deadline + step) {
        advance(step);
        elapsed += step;
        if (result || !client)
            break;
        const qint64 before = received;
        client->write("x");
        ASSERT_TRUE(waitFor([&] { return received > before || result; }))
            << "a byte after " << elapsed.count() << " ms";
    }
    ASSERT_TRUE(result.has_value()) << "still downloading after " << elapsed.count() << " ms, " << received << " bytes";
    EXPECT_EQ(*result, std::optional<QString>(QStringLiteral("the download took too long")));
    EXPECT_GE(elapsed, std::chrono::duration_cast<std::chrono::milliseconds>(deadline));
    EXPECT_LT(received, size);

    // A large archive may take longer, at the slowest expected speed.
    EXPECT_EQ(UpdateDownload::deadline(qint64(1) << 30),
              std::chrono::seconds((qint64(1) << 30) / UpdateDownload::slowestBytesPerSecond + 1));
}
