#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QUrl>

#include <memory>

class QTcpServer;
class QTcpSocket;

// A web server on 127.0.0.1 that serves a few fixed pages to browsers under test, whatever host name
// they asked for. It answers from a thread of its own, so pages load while the test waits in a
// blocking call.
class LocalPageServer final
{
public:
    LocalPageServer();
    ~LocalPageServer();
    LocalPageServer(const LocalPageServer &) = delete;
    LocalPageServer &operator=(const LocalPageServer &) = delete;

    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }

    // A page with this title and body at this path ("/a.html").
    void setPage(const QString &path, const QString &title, const QString &body = {});
    // The page's address through the given host name (a browser told to resolve it to 127.0.0.1).
    QUrl url(const QString &path, const QString &host = QStringLiteral("127.0.0.1")) const;

private:
    void answer(QTcpSocket *socket);
    QByteArray page(const QString &path) const;

    QThread m_thread;
    QTcpServer *m_server = nullptr;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QHash<QString, QByteArray> m_pages;
};
