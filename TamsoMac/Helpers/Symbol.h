#pragma once

#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;

// The symbol icons the screens name ("lock.fill", "chevron.left", "globe"): one drawing per name in the
// bundle's folder "Images/Symbols", tinted in any colour at any size.
//
// A symbol that a screen sets "in a font of size N" is drawn in a square of side N logical pixels; the
// drawing keeps its proportions and is centred in that square.
namespace Symbol {

// Every name that has a drawing, in the table's order.
QStringList names();
// The drawing of a name in the bundle, or none for a name without one.
std::optional<QString> filePath(const QString &name);

// The symbol in a square of side logical pixels at the given device pixel ratio: the brush where the
// drawing is, transparent elsewhere. A null image for an unknown name or an empty size.
QImage image(const QString &name, qreal side, const QBrush &brush, qreal devicePixelRatio = 1.0);
QPixmap pixmap(const QString &name, qreal side, const QColor &color, qreal devicePixelRatio = 1.0);
// An icon that draws the symbol in the colour at whatever size it is asked for. A null icon for an
// unknown name.
QIcon icon(const QString &name, const QColor &color);
// Draws the symbol centred in a square of side rect's shorter edge, inside rect. Does nothing for an
// unknown name.
void paint(QPainter *painter, const QRectF &rect, const QString &name, const QBrush &brush);
// Forgets the tinted pictures kept for drawing them again; the parsed drawings stay.
void releaseImages();
// How many bytes of tinted pictures are kept.
qsizetype keptImageBytes();

} // namespace Symbol
