#include "LocalPageServer.h"

#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Requests of a browser fit easily; anything longer is no browser of ours.
constexpr qsizetype kMaxRequest = 64 * 1024;

QByteArray response(const QByteArray &status, const QByteArray &body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

LocalPageServer::LocalPageServer()
    : m_server(new QTcpServer)
{
    QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    if (m_server->listen(QHostAddress::LocalHost))
        m_port = m_server->serverPort();
    // From here on the server and its connections live in the server's thread.
    m_thread.setObjectName(QStringLiteral("LocalPageServer"));
    m_server->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_server, &QObject::deleteLater);
    m_thread.start();
}

LocalPageServer::~LocalPageServer()
{
    m_thread.quit();
    m_thread.wait();
}

void LocalPageServer::setPage(const QString &path, const QString &title, const QString &body)
{
    const QByteArray html = QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>%1</title>"
                                           "</head><body>%2</body></html>")
                                .arg(title.toHtmlEscaped(), body)
                                .toUtf8();
    const QMutexLocker lock(&m_mutex);
    m_pages.insert(path, html);
}

QUrl LocalPageServer::url(const QString &path, const QString &host) const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    url.setPort(port());
    url.setPath(path);
    return url;
}

QByteArray LocalPageServer::page(const QString &path) const
{
    const QMutexLocker lock(&m_mutex);
    return m_pages.value(path);
}

void LocalPageServer::answer(QTcpSocket *socket)
{
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    if (request.size() > kMaxRequest) {
        socket->abort();
        return;
    }
    if (!request.contains("\r\n\r\n")) {
        socket->setProperty("request", request);
        return;
    }
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = line.size() >= 2 ? QString::fromUtf8(line.at(1)).section(u'?', 0, 0) : QString();
    const QByteArray html = page(path);
    if (line.value(0) == "GET" && !html.isEmpty())
        socket->write(response("200 OK", html));
    else
        socket->write(response("404 Not Found", "<!doctype html><title>Not found</title>"));
    socket->disconnectFromHost();
}
