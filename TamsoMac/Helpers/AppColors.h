#pragma once

#include <QColor>

#include <array>

// The brand colours, opaque sRGB.
namespace AppColors {

// The accent of buttons, highlights and progress marks, and the aura colour where no level applies.
const QColor &brandPrimary();
const QColor &brandSecondary();
// The animated background's blobs where no aura level supplies its own.
const std::array<QColor, 3> &defaultBlobTrio();

// The desktop's named colours as the dark scheme shows them: warnings and hard-mode marks, connection
// trouble, star marks, disabled fills.
const QColor &systemRed();
const QColor &systemOrange();
// Even results and neutral marks.
const QColor &systemBlue();
const QColor &systemYellow();
const QColor &systemGray();
// Granted and done marks.
const QColor &systemGreen();

} // namespace AppColors
