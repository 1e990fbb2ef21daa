#include "TamsoMac/Helpers/AppColors.h"

namespace AppColors {

const QColor &brandPrimary()
{
    static const QColor color = QColor::fromRgbF(0.62f, 0.812f, 0.729f);
    return color;
}

const QColor &brandSecondary()
{
    static const QColor color = QColor::fromRgbF(0.486f, 0.749f, 0.643f);
    return color;
}

const std::array<QColor, 3> &defaultBlobTrio()
{
    static const std::array<QColor, 3> colors = {
        QColor::fromRgbF(0.765f, 0.89f, 0.831f),
        brandPrimary(),
        QColor::fromRgbF(0.361f, 0.604f, 0.51f),
    };
    return colors;
}

const QColor &systemRed()
{
    static const QColor color(255, 69, 58);
    return color;
}

const QColor &systemOrange()
{
    static const QColor color(255, 159, 10);
    return color;
}

const QColor &systemBlue()
{
    static const QColor color(10, 132, 255);
    return color;
}

const QColor &systemYellow()
{
    static const QColor color(255, 214, 10);
    return color;
}

const QColor &systemGray()
{
    static const QColor color(142, 142, 147);
    return color;
}

const QColor &systemGreen()
{
    static const QColor color(48, 209, 88);
    return color;
}

} // namespace AppColors
