#pragma once

#include <QByteArray>
#include <QImage>

namespace QRCode {

// The QR symbol of the bytes at error-correction level M: one pixel per module, black on white,
// without the quiet zone around it (whoever draws it leaves that margin). A null image when the bytes
// are empty or too long for any symbol.
QImage image(const QByteArray &data);

} // namespace QRCode
