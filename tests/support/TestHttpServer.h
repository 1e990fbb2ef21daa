#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <utility>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for the test backend: keep-alive connections, requests with a
// Content-Length body, answers given now or later (or never, for a hanging server).
class TestHttpServer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TestHttpServer)

public:
    struct Request
    {
        QByteArray method;
        // The path as sent, still percent-encoded, and the query text after "?".
        QByteArray path;
        QByteArray query;
        // Header names in lower case.
        QHash<QByteArray, QByteArray> headers;
        QByteArray body;
    };

    // Answers one request, at most once; answering after the connection closed does nothing.
    class Responder
    {
    public:
        Responder() = default;
        Responder(QTcpSocket *socket, TestHttpServer *server);

        void respond(int status, const QByteArray &body, const QByteArray &contentType = "application/json",
                     const QList<std::pair<QByteArray, QByteArray>> &headers = {});
        // Drops the connection without an answer.
        void dropConnection();
        bool isOpen() const;

    private:
        QPointer<QTcpSocket> m_socket;
        QPointer<TestHttpServer> m_server;
    };

    using Handler = std::function<void(const Request &request, Responder responder)>;

    explicit TestHttpServer(Handler handler, QObject *parent = nullptr);
    ~TestHttpServer() override;

    // Listens on 127.0.0.1; port 0 picks a free one.
    bool listen(quint16 port = 0);
    // Stops listening and drops every connection, as a server that went away.
    void close();
    bool isListening() const;
    quint16 port() const { return m_port; }

private:
    void accept();
    void readFrom(QTcpSocket *socket);

    Handler m_handler;
    QTcpServer *m_server;
    quint16 m_port = 0;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
