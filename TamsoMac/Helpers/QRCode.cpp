#include "TamsoMac/Helpers/QRCode.h"

#include <qrencode.h>

#include <memory>

namespace QRCode {

QImage image(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    // Byte mode for the whole text: a link's letters keep their case (the alphanumeric mode would
    // upper-case them) and non-ASCII names go in as their UTF-8 bytes.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(data.size()), reinterpret_cast<const unsigned char *>(data.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!code || code->width <= 0)
        return {};
    const int side = code->width;
    QImage symbol(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(symbol.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = (code->data[y * side + x] & 1) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return symbol;
}

} // namespace QRCode
