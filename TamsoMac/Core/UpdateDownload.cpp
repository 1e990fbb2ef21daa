#include "TamsoMac/Core/UpdateDownload.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

#include "cloud/HttpClient.h"

UpdateDownload::UpdateDownload(const QUrl &url, const QString &filePath, qint64 maxBytes, Callbacks callbacks,
                               QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_file(filePath)
    , m_maxBytes(maxBytes)
    , m_callbacks(std::move(callbacks))
{
    if (!HttpClient::isAllowedUrl(url)) {
        Scheduler::current().post(this, [this] { finish(QStringLiteral("the archive's address is not allowed")); });
        return;
    }
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Scheduler::current().post(this, [this] { finish(QStringLiteral("the download cannot be stored")); });
        return;
    }
    QNetworkRequest request(url);
    // The archive's signature vouches for it wherever it comes from; a redirect may still never go
    // from https to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("tamso"));
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 200 && length.isValid() && m_callbacks.lengthKnown)
            m_callbacks.lengthKnown(length.toLongLong());
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateDownload::readAvailable);
    connect(m_reply, &QNetworkReply::finished, this, [this] {
        if (m_done)
            return;
        readAvailable();
        if (m_done)
            return;
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (m_reply->error() != QNetworkReply::NoError || status != 200) {
            // The reply's own error text names the address; the failure stays our own words.
            finish(status != 200 && status != 0 ? QStringLiteral("the archive's server answered %1").arg(status)
                                                : QStringLiteral("the archive could not be downloaded"));
            return;
        }
        finish(std::nullopt);
    });
    restartStallTimer();
    m_deadline = Scheduler::current().after(deadline(maxBytes), this,
                                            [this] { finish(QStringLiteral("the download took too long")); });
}

std::chrono::seconds UpdateDownload::deadline(qint64 bytes)
{
    const qint64 slowest = std::max<qint64>(0, bytes) / slowestBytesPerSecond + 1;
    return std::max<std::chrono::seconds>(minimumDeadline, std::chrono::seconds(slowest));
}

UpdateDownload::~UpdateDownload()
{
    cancel();
}

void UpdateDownload::cancel()
{
    m_done = true;
    m_stall.cancel();
    m_deadline.cancel();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void UpdateDownload::readAvailable()
{
    if (m_done || !m_reply)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200)
        return;
    const QByteArray data = m_reply->readAll();
    if (data.isEmpty())
        return;
    restartStallTimer();
    m_received += data.size();
    if (m_received > m_maxBytes) {
        finish(QStringLiteral("the archive is larger than announced"));
        return;
    }
    if (m_file.write(data) != data.size()) {
        finish(QStringLiteral("the download cannot be stored"));
        return;
    }
    if (m_callbacks.received)
        m_callbacks.received(data.size());
}

void UpdateDownload::finish(std::optional<QString> failure)
{
    if (m_done)
        return;
    cancel();
    m_file.close();
    if (m_callbacks.finished)
        m_callbacks.finished(std::move(failure));
}

void UpdateDownload::restartStallTimer()
{
    m_stall.cancel();
    m_stall = Scheduler::current().after(stallTimeout, this,
                                         [this] { finish(QStringLiteral("the download stopped coming")); });
}
