#include "ArtSupport.h"

#include <QImageWriter>

#include <cstdio>

QColor ArtSupport::mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor ArtSupport::withAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

QImage ArtSupport::canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

bool ArtSupport::writePng(const QImage &image, const QString &path)
{
    QImageWriter writer(path, "png");
    // Quality 0 asks for the strongest compression; the pixels are the same either way.
    writer.setQuality(0);
    if (writer.write(image))
        return true;
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
}

std::optional<QDir> ArtSupport::imagesFolder(const char *resources)
{
    QDir root(QString::fromLocal8Bit(resources));
    if (!root.mkpath(QStringLiteral("Images")) || !root.cd(QStringLiteral("Images"))) {
        std::fprintf(stderr, "cannot create %s/Images\n", resources);
        return std::nullopt;
    }
    return root;
}
