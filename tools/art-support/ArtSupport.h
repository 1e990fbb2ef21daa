#pragma once

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>

#include <optional>

// The small tools every artwork generator uses, so the pictures are drawn and written the same way.
namespace ArtSupport {

// The colour t of the way from a to b, alpha included.
QColor mix(const QColor &a, const QColor &b, double t);
QColor withAlpha(QColor color, double alpha);
// A transparent premultiplied canvas of the given size.
QImage canvas(int width, int height);
// Writes a PNG with the strongest compression; on failure says why on standard error.
bool writePng(const QImage &image, const QString &path);
// The Images folder of a resources folder given on the command line, made when missing; on failure
// says why on standard error.
std::optional<QDir> imagesFolder(const char *resources);

} // namespace ArtSupport
