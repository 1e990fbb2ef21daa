// Draws the brand artwork of the resource bundle into its Images/ folder:
//   app_logo.png                    the application's mark (window and tray icon)
//   fire.png                        the flame of the claim streak
//   headerPhone.png                 the usage icon of the statistics cards, in the brand colour
//   headerPhone_<level>.png         the same icon in each aura level's glow colour
// and the application's mark as a desktop icon theme holds it, drawn afresh at each size rather
// than scaled, plus the scalable drawing:
//   hicolor/<n>x<n>/apps/com.tamso.mac.png, hicolor/scalable/apps/com.tamso.mac.svg
// Flat vector shapes painted with fixed numbers, so the same build writes the same files.
//
//     brand_art <resources folder> <icon theme folder>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QRect>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSize>
#include <QString>
#include <QSvgGenerator>

#include <cstdio>

#include "ArtSupport.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Models/AuraLevel.h"

namespace {

using ArtSupport::canvas;
using ArtSupport::mix;
using ArtSupport::withAlpha;
using ArtSupport::writePng;

// The night blue of the animated background, top and bottom.
const QColor kNightTop(26, 31, 46);
const QColor kNightBottom(41, 50, 74);

// A stroke coloured by a gradient, painted as its filled outline: the SVG writer keeps only plain
// colours on pens, but gradients on fills.
void strokeWithGradient(QPainter &p, const QPainterPath &path, const QGradient &gradient, double width,
                        Qt::PenCapStyle cap)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    p.fillPath(stroker.createStroke(path), gradient);
}

// ---- the logo --------------------------------------------------------------------------------------

// A night-blue tile holding a pause sign ringed by most of a day's dial: "pause, and keep the rest
// of the day". Drawn in a 512 design square; every stroke is bold enough to stay readable once the
// image is scaled down to a 16-pixel tray icon.
void paintLogo(QPainter &p, int side)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 512.0, side / 512.0);

    const QRectF tile(16, 16, 480, 480);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, 112, 112);
    QLinearGradient night(tile.topLeft(), tile.bottomRight());
    night.setColorAt(0, mix(kNightBottom, Qt::white, 0.06));
    night.setColorAt(1, mix(kNightTop, Qt::black, 0.25));
    p.fillPath(tilePath, night);
    // A faint lit edge along the top, as on the app's glass.
    QLinearGradient rim(0, tile.top(), 0, tile.bottom());
    rim.setColorAt(0, QColor(255, 255, 255, 70));
    rim.setColorAt(0.5, QColor(255, 255, 255, 10));
    rim.setColorAt(1, QColor(255, 255, 255, 0));
    strokeWithGradient(p, tilePath, rim, 6, Qt::SquareCap);

    const QPointF centre(256, 256);
    const QColor primary = AppColors::brandPrimary();
    const QColor secondary = AppColors::brandSecondary();

    // The dial: three quarters of a ring from twelve o'clock, clockwise, with round caps.
    const QRectF dial(centre.x() - 164, centre.y() - 164, 328, 328);
    QLinearGradient dialColour(dial.topLeft(), dial.bottomRight());
    dialColour.setColorAt(0, mix(primary, Qt::white, 0.2));
    dialColour.setColorAt(1, secondary);
    // The rest of the day, faint, under the caps of the bright part.
    p.setPen(QPen(withAlpha(primary, 0.22), 56, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(dial, 180 * 16 - 4 * 16, -82 * 16);
    QPainterPath dayArc;
    dayArc.arcMoveTo(dial, 90);
    dayArc.arcTo(dial, 90, -270);
    strokeWithGradient(p, dayArc, dialColour, 56, Qt::RoundCap);

    // The pause inside the dial: two bold bars, wide enough apart to stay two at 16 pixels.
    QPainterPath bars;
    bars.addRoundedRect(QRectF(centre.x() - 72, centre.y() - 78, 52, 156), 16, 16);
    bars.addRoundedRect(QRectF(centre.x() + 20, centre.y() - 78, 52, 156), 16, 16);
    QLinearGradient barColour(0, centre.y() - 78, 0, centre.y() + 78);
    barColour.setColorAt(0, mix(primary, Qt::white, 0.3));
    barColour.setColorAt(1, primary);
    p.setPen(Qt::NoPen);
    p.fillPath(bars, barColour);
}

QImage drawLogo(int side)
{
    QImage image = canvas(side, side);
    QPainter p(&image);
    paintLogo(p, side);
    return image;
}

// ---- the flame -------------------------------------------------------------------------------------

QPainterPath flameShape(double cx, double bottom, double width, double height, double lean)
{
    // A teardrop whose tip leans a little, with a flick on one side.
    const double half = width / 2;
    const double top = bottom - height;
    QPainterPath path;
    path.moveTo(cx + lean, top);
    path.cubicTo(cx + lean + half * 0.25, top + height * 0.22, cx + half * 1.05, top + height * 0.38, cx + half,
                 top + height * 0.66);
    path.cubicTo(cx + half * 0.95, bottom - height * 0.12, cx + half * 0.5, bottom, cx, bottom);
    path.cubicTo(cx - half * 0.5, bottom, cx - half * 0.95, bottom - height * 0.12, cx - half, top + height * 0.66);
    path.cubicTo(cx - half * 1.02, top + height * 0.5, cx - half * 0.7, top + height * 0.4, cx - half * 0.55,
                 top + height * 0.3);
    path.cubicTo(cx - half * 0.45, top + height * 0.42, cx - half * 0.2, top + height * 0.46, cx - half * 0.1,
                 top + height * 0.4);
    path.cubicTo(cx - half * 0.05, top + height * 0.22, cx + lean * 0.4, top + height * 0.1, cx + lean, top);
    path.closeSubpath();
    return path;
}

QImage drawFire(int side)
{
    QImage image = canvas(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 256.0, side / 256.0);
    p.setPen(Qt::NoPen);

    // Warm light on the ground behind the flame.
    QRadialGradient halo(QPointF(128, 170), 110);
    halo.setColorAt(0, QColor(255, 140, 60, 90));
    halo.setColorAt(1, QColor(255, 140, 60, 0));
    p.fillRect(QRectF(0, 0, 256, 256), halo);

    const QPainterPath outer = flameShape(128, 236, 150, 212, 14);
    QLinearGradient outerColour(0, 236, 0, 24);
    outerColour.setColorAt(0, QColor(0xe8, 0x3a, 0x2f));
    outerColour.setColorAt(0.55, QColor(0xff, 0x7a, 0x2e));
    outerColour.setColorAt(1, QColor(0xff, 0xb3, 0x3d));
    p.fillPath(outer, outerColour);

    const QPainterPath middle = flameShape(130, 234, 100, 144, 8);
    QLinearGradient middleColour(0, 234, 0, 90);
    middleColour.setColorAt(0, QColor(0xff, 0x9d, 0x2f));
    middleColour.setColorAt(1, QColor(0xff, 0xcf, 0x4a));
    p.fillPath(middle, middleColour);

    const QPainterPath core = flameShape(131, 232, 54, 80, 4);
    QLinearGradient coreColour(0, 232, 0, 152);
    coreColour.setColorAt(0, QColor(0xff, 0xf3, 0xc4));
    coreColour.setColorAt(1, QColor(0xff, 0xe0, 0x7a));
    p.fillPath(core, coreColour);
    return image;
}

// ---- the usage icon --------------------------------------------------------------------------------

// A phone whose screen shows the day's usage bars, glowing in the given colour.
QImage drawPhone(int side, const QColor &colour)
{
    QImage image = canvas(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 128.0, side / 128.0);
    p.setPen(Qt::NoPen);

    QRadialGradient glow(QPointF(64, 66), 62);
    glow.setColorAt(0, withAlpha(colour, 0.45));
    glow.setColorAt(0.6, withAlpha(colour, 0.12));
    glow.setColorAt(1, withAlpha(colour, 0));
    p.fillRect(QRectF(0, 0, 128, 128), glow);

    const QRectF body(38, 14, 52, 100);
    QLinearGradient bodyColour(body.topLeft(), body.bottomRight());
    bodyColour.setColorAt(0, mix(colour, Qt::white, 0.45));
    bodyColour.setColorAt(1, mix(colour, Qt::black, 0.1));
    QPainterPath bodyPath;
    bodyPath.addRoundedRect(body, 12, 12);
    p.fillPath(bodyPath, bodyColour);

    const QRectF screen = body.adjusted(5, 5, -5, -5);
    QPainterPath screenPath;
    screenPath.addRoundedRect(screen, 8, 8);
    QLinearGradient screenColour(0, screen.top(), 0, screen.bottom());
    screenColour.setColorAt(0, kNightBottom);
    screenColour.setColorAt(1, kNightTop);
    p.fillPath(screenPath, screenColour);

    // The speaker slot.
    p.setBrush(withAlpha(mix(colour, Qt::white, 0.5), 0.55));
    p.drawRoundedRect(QRectF(56, 24, 16, 4), 2, 2);

    // Three bars of the day, the middle one the tallest.
    const double baseline = 98;
    const double heights[] = {22, 40, 30};
    for (int i = 0; i < 3; ++i) {
        const QRectF bar(50 + i * 10.5, baseline - heights[i], 7, heights[i]);
        QLinearGradient barColour(0, bar.top(), 0, bar.bottom());
        barColour.setColorAt(0, mix(colour, Qt::white, 0.35));
        barColour.setColorAt(1, colour);
        p.setBrush(barColour);
        p.drawRoundedRect(bar, 3, 3);
    }
    return image;
}

bool writeLogoSvg(const QString &path)
{
    constexpr int side = 512;
    QBuffer buffer;
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(side, side));
    generator.setViewBox(QRect(0, 0, side, side));
    generator.setTitle(QStringLiteral("tamso"));
    QPainter p(&generator);
    paintLogo(p, side);
    p.end();
    // The writer gives the size in millimetres; an icon's size is in pixels.
    const QByteArray svg = QString::fromUtf8(buffer.data())
                               .replace(QRegularExpression(QStringLiteral("<svg width=\"[^\"]*\" height=\"[^\"]*\"")),
                                        QStringLiteral("<svg width=\"%1\" height=\"%1\"").arg(side))
                               .toUtf8();
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(svg) == svg.size() && file.commit())
        return true;
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
    return false;
}

// The desktop's icon theme names the mark after the application's desktop entry.
const QString kThemeIconName = QStringLiteral("com.tamso.mac");
// Every size the desktops ask the hicolor theme for, from the menu's 16 to the store's 512.
const int kThemeIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

bool writeThemeIcons(const QDir &theme)
{
    bool ok = true;
    for (int side : kThemeIconSizes) {
        const QString folder = QStringLiteral("hicolor/%1x%1/apps").arg(side);
        if (!theme.mkpath(folder)) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(theme.filePath(folder)));
            return false;
        }
        ok = writePng(drawLogo(side),
                      theme.filePath(folder + QLatin1Char('/') + kThemeIconName + QStringLiteral(".png")))
            && ok;
    }
    const QString scalable = QStringLiteral("hicolor/scalable/apps");
    if (!theme.mkpath(scalable)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(theme.filePath(scalable)));
        return false;
    }
    return writeLogoSvg(theme.filePath(scalable + QLatin1Char('/') + kThemeIconName + QStringLiteral(".svg"))) && ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <resources folder> <icon theme folder>\n", argv[0]);
        return 2;
    }
    const std::optional<QDir> images = ArtSupport::imagesFolder(argv[1]);
    if (!images)
        return 1;
    const auto image = [&images](const QString &name) { return images->filePath(name); };
    bool ok = writePng(drawLogo(512), image(QStringLiteral("app_logo.png")));
    ok = writePng(drawFire(256), image(QStringLiteral("fire.png"))) && ok;
    // Four times the 30-point frame the cards give it.
    const QString phone = QStringLiteral("headerPhone");
    ok = writePng(drawPhone(120, AppColors::brandPrimary()), image(phone + QStringLiteral(".png"))) && ok;
    for (const AuraLevel &level : AuraLevel::allLevels()) {
        const QString name = phone + QLatin1Char('_') + level.name() + QStringLiteral(".png");
        ok = writePng(drawPhone(120, level.glowColor()), image(name)) && ok;
    }
    ok = writeThemeIcons(QDir(QString::fromLocal8Bit(argv[2]))) && ok;
    return ok ? 0 : 1;
}
