#pragma once

#include <QList>

#include <optional>

// The avatar's four expressions, from beaming to crying. The raw value is also the cell of a preset
// sheet: column = value mod 2, row = value div 2, rows counted from the top.
enum class MacAvatarFrame { bigJoy = 0, mildHappy = 1, mildSad = 2, deepSad = 3 };

int rawValue(MacAvatarFrame frame);
// None for a value outside 0...3.
std::optional<MacAvatarFrame> macAvatarFrameFromRawValue(int rawValue);
// All expressions in raw-value order.
const QList<MacAvatarFrame> &allMacAvatarFrames();
