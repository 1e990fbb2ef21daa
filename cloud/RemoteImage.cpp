#include "cloud/RemoteImage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include "cloud/CloudApp.h"
#include "cloud/HttpClient.h"

CloudCall RemoteImage::fetch(const QUrl &url, const QObject *context, Callback done)
{
    HttpRequest request;
    request.url = url;
    request.timeout = kTimeout;
    request.maxResponseBytes = kMaxBytes;
    return CloudApp::shared()->http()->send(
        request, context, [done = std::move(done)](const CloudResult<HttpResponse> &result) {
            const CloudResult<QByteArray> body = successBody(result);
            if (!body) {
                done(body.error());
                return;
            }
            QImage image = decode(body.value());
            if (image.isNull()) {
                done(CloudError(CloudError::Kind::badServerResponse).withHttpStatus(200));
                return;
            }
            done(Download {body.value(), std::move(image)});
        });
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
