#include "cloud/RemoteImage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include "cloud/CloudApp.h"
#include "cloud/HttpClient.h"

namespace {

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// One request of a download; a redirect continues the same call with the next.
void fetchStep(const QUrl &url, int redirectsLeft, CloudCall call, const QObject *context, RemoteImage::Callback done)
{
    HttpRequest request;
    request.url = url;
    request.timeout = RemoteImage::kTimeout;
    request.maxResponseBytes = RemoteImage::kMaxBytes;
    CloudApp::shared()->http()->send(
        request, call, context,
        [url, redirectsLeft, call, context, done = std::move(done)](const CloudResult<HttpResponse> &result) {
            if (result && isRedirect(result.value().status)) {
                const QUrl &target = result.value().location;
                if (redirectsLeft <= 0 || !target.isValid()) {
                    done(CloudError(CloudError::Kind::badServerResponse).withHttpStatus(result.value().status));
                    return;
                }
                if (!RemoteImage::mayFollowRedirect(url, target)) {
                    done(CloudError(CloudError::Kind::insecureURL));
                    return;
                }
                fetchStep(target, redirectsLeft - 1, call, context, done);
                return;
            }
            const CloudResult<QByteArray> body = successBody(result);
            if (!body) {
                done(body.error());
                return;
            }
            QImage image = RemoteImage::decode(body.value());
            if (image.isNull()) {
                done(CloudError(CloudError::Kind::badServerResponse).withHttpStatus(200));
                return;
            }
            done(RemoteImage::Download {body.value(), std::move(image)});
        });
}

} // namespace

CloudCall RemoteImage::fetch(const QUrl &url, const QObject *context, Callback done)
{
    CloudCall call;
    fetchStep(url, kMaxRedirects, call, context, std::move(done));
    return call;
}

bool RemoteImage::mayFollowRedirect(const QUrl &from, const QUrl &to)
{
    if (!HttpClient::isAllowedUrl(to))
        return false;
    return to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        || from.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
}

QImage RemoteImage::decode(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMaxBytes)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kMaxAllocationMegabytes);
    return reader.read();
}

QImage RemoteImage::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxBytes)
        return {};
    return decode(file.readAll());
}
