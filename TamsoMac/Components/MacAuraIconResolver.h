#pragma once

#include <QImage>
#include <QString>

// Icons that come in one variant per aura level: "headerPhone" is the plain picture,
// "headerPhone_Dust" to "headerPhone_Lumen" the ones for each level. Every name is read from the
// resource bundle at most once per process; a name that is not there is remembered as missing too.
namespace MacAuraIconResolver {

// The variant's name for a streak: the base name, "_" and the level's name; the base name itself
// below one day.
QString variantName(const QString &base, qint64 streak);
// The level's variant, else the plain picture, else a null image.
QImage image(const QString &base, qint64 streak);

} // namespace MacAuraIconResolver
