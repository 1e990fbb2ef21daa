// Draws the artwork of the cinematic introduction into the resource bundle's Images/ folder:
//   founder_photo_dry.png      the founder note's picture for younger users: a developer at night
//   founder_photo_family.png   the picture for everyone else: a father with his two children
//   analyzing_loader.mov       the quiz loader: a glowing brand-green blob that breathes, as a seamless
//                              loop of light on black (the app makes the black transparent)
// The pictures are flat illustrations painted with fixed numbers, so the same build writes the same
// files. The video's frames are painted the same way and encoded by the ffmpeg command-line tool,
// which is only needed here, never by the app.
//
//     intro_art <resources folder> [--no-video]

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRadialGradient>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppColors.h"

namespace {

constexpr double kPi = std::numbers::pi;

QColor rgb(int r, int g, int b, int a = 255)
{
    return QColor(r, g, b, a);
}

QColor shade(const QColor &c, double factor)
{
    return QColor::fromRgbF(float(std::clamp(c.redF() * factor, 0.0, 1.0)),
                            float(std::clamp(c.greenF() * factor, 0.0, 1.0)),
                            float(std::clamp(c.blueF() * factor, 0.0, 1.0)), c.alphaF());
}

bool writePng(const QImage &image, const QString &path)
{
    QImageWriter writer(path, "png");
    // Quality 0 asks for the strongest compression; the pixels are the same either way.
    writer.setQuality(0);
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    std::printf("wrote %s\n", qPrintable(path));
    return true;
}

// ---- people ----------------------------------------------------------------------------------------

// A face looking at the viewer, centred at c with half-width rx and half-height ry.
struct Face
{
    QPointF c;
    double rx;
    double ry;
    QColor skin;
    QColor hair;
};

void drawHead(QPainter &p, const Face &f)
{
    // Ears, then the head with a soft shadow on the side away from the light.
    p.setPen(Qt::NoPen);
    p.setBrush(shade(f.skin, 0.93));
    p.drawEllipse(QPointF(f.c.x() - f.rx * 0.98, f.c.y() + f.ry * 0.08), f.rx * 0.16, f.ry * 0.2);
    p.drawEllipse(QPointF(f.c.x() + f.rx * 0.98, f.c.y() + f.ry * 0.08), f.rx * 0.16, f.ry * 0.2);
    QRadialGradient skin(f.c - QPointF(f.rx * 0.35, f.ry * 0.35), f.rx * 1.6);
    skin.setColorAt(0, shade(f.skin, 1.06));
    skin.setColorAt(0.7, f.skin);
    skin.setColorAt(1, shade(f.skin, 0.86));
    p.setBrush(skin);
    p.drawEllipse(f.c, f.rx, f.ry);
}

// Eyes closed in a smile (two arcs) or open (two dots); brows; a small nose; a smile.
void drawFeatures(QPainter &p, const Face &f, bool openEyes, double smile)
{
    const QColor ink = rgb(46, 34, 38);
    const double eyeY = f.c.y() + f.ry * 0.02;
    const double eyeDx = f.rx * 0.4;
    p.setBrush(Qt::NoBrush);
    QPen pen(ink, std::max(2.0, f.rx * 0.07), Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    for (int side : {-1, 1}) {
        const QPointF eye(f.c.x() + side * eyeDx, eyeY);
        if (openEyes) {
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawEllipse(eye, f.rx * 0.075, f.ry * 0.085);
            p.setBrush(Qt::white);
            p.drawEllipse(eye + QPointF(f.rx * 0.025, -f.ry * 0.03), f.rx * 0.022, f.rx * 0.022);
            p.setBrush(Qt::NoBrush);
            p.setPen(pen);
        } else {
            QPainterPath arc;
            arc.moveTo(eye + QPointF(-f.rx * 0.13, f.ry * 0.02));
            arc.quadTo(eye + QPointF(0, -f.ry * 0.11), eye + QPointF(f.rx * 0.13, f.ry * 0.02));
            p.drawPath(arc);
        }
        // Brows, a little raised.
        QPainterPath brow;
        brow.moveTo(eye + QPointF(-f.rx * 0.16, -f.ry * 0.2));
        brow.quadTo(eye + QPointF(0, -f.ry * 0.27), eye + QPointF(f.rx * 0.16, -f.ry * 0.19));
        QPen browPen(shade(f.hair, 0.9), std::max(2.0, f.rx * 0.075), Qt::SolidLine, Qt::RoundCap);
        p.setPen(browPen);
        p.drawPath(brow);
        p.setPen(pen);
    }
    // Nose: a soft hook.
    QPainterPath nose;
    nose.moveTo(f.c.x() + f.rx * 0.02, f.c.y() + f.ry * 0.12);
    nose.quadTo(f.c.x() + f.rx * 0.1, f.c.y() + f.ry * 0.3, f.c.x() - f.rx * 0.05, f.c.y() + f.ry * 0.3);
    p.setPen(QPen(shade(f.skin, 0.72), std::max(1.5, f.rx * 0.05), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(nose);
    // Mouth.
    QPainterPath mouth;
    const double my = f.c.y() + f.ry * 0.48;
    mouth.moveTo(f.c.x() - f.rx * 0.24, my);
    mouth.quadTo(f.c.x(), my + f.ry * 0.2 * smile, f.c.x() + f.rx * 0.24, my);
    p.setPen(QPen(rgb(120, 52, 58), std::max(2.0, f.rx * 0.065), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(mouth);
    // Cheeks.
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(236, 120, 120, 60));
    p.drawEllipse(QPointF(f.c.x() - f.rx * 0.55, f.c.y() + f.ry * 0.3), f.rx * 0.16, f.ry * 0.09);
    p.drawEllipse(QPointF(f.c.x() + f.rx * 0.55, f.c.y() + f.ry * 0.3), f.rx * 0.16, f.ry * 0.09);
}

// Shoulders and chest under a head: a rounded trapezoid down to the bottom edge.
QPainterPath torso(const QPointF &neck, double shoulderHalf, double bottom, double neckHalf)
{
    QPainterPath path;
    path.moveTo(neck.x() - neckHalf, neck.y());
    path.cubicTo(neck.x() - neckHalf - 10, neck.y() + 16, neck.x() - shoulderHalf, neck.y() + 10,
                 neck.x() - shoulderHalf - 6, neck.y() + 60);
    path.lineTo(neck.x() - shoulderHalf - 14, bottom);
    path.lineTo(neck.x() + shoulderHalf + 14, bottom);
    path.lineTo(neck.x() + shoulderHalf + 6, neck.y() + 60);
    path.cubicTo(neck.x() + shoulderHalf, neck.y() + 10, neck.x() + neckHalf + 10, neck.y() + 16, neck.x() + neckHalf,
                 neck.y());
    path.closeSubpath();
    return path;
}

void drawNeck(QPainter &p, const Face &f, double length)
{
    p.setPen(Qt::NoPen);
    p.setBrush(shade(f.skin, 0.85));
    p.drawRoundedRect(QRectF(f.c.x() - f.rx * 0.32, f.c.y() + f.ry * 0.6, f.rx * 0.64, length), 8, 8);
}

// ---- the developer ---------------------------------------------------------------------------------

QImage drawDeveloper(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 360.0, side / 360.0);

    // Night in a small room: deep teal, a lamp's warm pool behind the head, editor lines on the wall.
    QLinearGradient night(0, 0, 0, 360);
    night.setColorAt(0, rgb(24, 42, 48));
    night.setColorAt(1, rgb(46, 78, 76));
    p.fillRect(QRectF(0, 0, 360, 360), night);
    QRadialGradient lamp(QPointF(250, 120), 200);
    lamp.setColorAt(0, rgb(242, 205, 150, 120));
    lamp.setColorAt(1, rgb(242, 205, 150, 0));
    p.fillRect(QRectF(0, 0, 360, 360), lamp);
    const QColor brand = AppColors::brandPrimary();
    const struct
    {
        double x, y, w;
        int tone;
    } code[] = {{26, 40, 70, 0},  {26, 54, 110, 1}, {40, 68, 84, 2},   {40, 82, 52, 1},   {26, 96, 96, 0},
                {26, 110, 60, 2}, {40, 124, 88, 1}, {268, 250, 64, 0}, {282, 264, 50, 2}, {268, 278, 74, 1}};
    for (const auto &line : code) {
        const QColor tones[]
            = {GlassPainting::withOpacity(brand, 0.45), GlassPainting::white(0.22), rgb(240, 190, 120, 110)};
        p.setPen(Qt::NoPen);
        p.setBrush(tones[line.tone]);
        p.drawRoundedRect(QRectF(line.x, line.y, line.w, 7), 3.5, 3.5);
    }

    const Face face {QPointF(180, 168), 56, 66, rgb(233, 186, 150), rgb(52, 38, 32)};
    drawNeck(p, face, 46);
    // A charcoal hoodie with its hood around the neck and two strings.
    const QPainterPath body = torso(QPointF(180, 236), 104, 380, 40);
    QLinearGradient hoodie(0, 236, 0, 360);
    hoodie.setColorAt(0, rgb(60, 66, 80));
    hoodie.setColorAt(1, rgb(36, 40, 50));
    p.setPen(Qt::NoPen);
    p.fillPath(body, hoodie);
    QPainterPath hood;
    hood.moveTo(124, 240);
    hood.cubicTo(140, 282, 220, 282, 236, 240);
    hood.cubicTo(226, 262, 134, 262, 124, 240);
    p.fillPath(hood, rgb(74, 82, 98));
    p.setPen(QPen(rgb(210, 214, 222), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(166, 266), QPointF(162, 312));
    p.drawLine(QPointF(194, 266), QPointF(198, 312));

    drawHead(p, face);
    // Short, untidy hair with a few tufts.
    QPainterPath hair;
    hair.moveTo(122, 170);
    hair.cubicTo(112, 112, 150, 88, 186, 92);
    hair.cubicTo(222, 88, 252, 118, 238, 168);
    hair.cubicTo(232, 140, 218, 126, 200, 124);
    hair.lineTo(206, 112);
    hair.lineTo(188, 122);
    hair.lineTo(184, 108);
    hair.lineTo(170, 124);
    hair.cubicTo(150, 126, 132, 140, 122, 170);
    p.setPen(Qt::NoPen);
    p.fillPath(hair, face.hair);
    drawFeatures(p, face, true, 0.6);
    // Round glasses catching the lamp.
    p.setBrush(GlassPainting::white(0.08));
    p.setPen(QPen(rgb(30, 28, 34), 3.2));
    p.drawEllipse(QPointF(158, 170), 19, 17);
    p.drawEllipse(QPointF(202, 170), 19, 17);
    p.drawLine(QPointF(177, 168), QPointF(183, 168));
    p.setPen(QPen(GlassPainting::white(0.5), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(150, 162), QPointF(156, 158));
    p.drawLine(QPointF(194, 162), QPointF(200, 158));

    // The laptop's cool light from below.
    QRadialGradient screen(QPointF(180, 400), 190);
    screen.setColorAt(0, rgb(170, 220, 230, 110));
    screen.setColorAt(1, rgb(170, 220, 230, 0));
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(0, 0, 360, 360), screen);
    return image;
}

// ---- the father ------------------------------------------------------------------------------------

void drawChild(QPainter &p, const Face &face, const QColor &shirt, bool pigtails, bool cap)
{
    const QPainterPath body
        = torso(QPointF(face.c.x(), face.c.y() + face.ry * 0.95), face.rx * 1.25, 380, face.rx * 0.4);
    p.setPen(Qt::NoPen);
    p.fillPath(body, shirt);
    drawHead(p, face);
    QPainterPath hair;
    hair.moveTo(face.c.x() - face.rx * 1.02, face.c.y() + face.ry * 0.05);
    hair.cubicTo(face.c.x() - face.rx * 1.1, face.c.y() - face.ry * 1.15, face.c.x() + face.rx * 1.1,
                 face.c.y() - face.ry * 1.15, face.c.x() + face.rx * 1.02, face.c.y() + face.ry * 0.05);
    hair.cubicTo(face.c.x() + face.rx * 0.7, face.c.y() - face.ry * 0.5, face.c.x() - face.rx * 0.2,
                 face.c.y() - face.ry * 0.55, face.c.x() - face.rx * 1.02, face.c.y() + face.ry * 0.05);
    p.fillPath(hair, face.hair);
    if (pigtails) {
        p.setBrush(face.hair);
        p.drawEllipse(QPointF(face.c.x() - face.rx * 1.2, face.c.y() - face.ry * 0.1), face.rx * 0.32, face.ry * 0.36);
        p.drawEllipse(QPointF(face.c.x() + face.rx * 1.2, face.c.y() - face.ry * 0.1), face.rx * 0.32, face.ry * 0.36);
        p.setBrush(rgb(240, 120, 140));
        p.drawEllipse(QPointF(face.c.x() - face.rx * 0.98, face.c.y() - face.ry * 0.3), face.rx * 0.12, face.rx * 0.12);
        p.drawEllipse(QPointF(face.c.x() + face.rx * 0.98, face.c.y() - face.ry * 0.3), face.rx * 0.12, face.rx * 0.12);
    }
    if (cap) {
        QPainterPath crown;
        crown.moveTo(face.c.x() - face.rx * 1.02, face.c.y() - face.ry * 0.25);
        crown.cubicTo(face.c.x() - face.rx * 1.0, face.c.y() - face.ry * 1.25, face.c.x() + face.rx * 1.0,
                      face.c.y() - face.ry * 1.25, face.c.x() + face.rx * 1.02, face.c.y() - face.ry * 0.25);
        crown.closeSubpath();
        p.fillPath(crown, rgb(232, 176, 72));
        p.setBrush(shade(rgb(232, 176, 72), 0.8));
        p.drawRoundedRect(
            QRectF(face.c.x() - face.rx * 0.2, face.c.y() - face.ry * 0.36, face.rx * 1.5, face.ry * 0.16), 4, 4);
    }
    drawFeatures(p, face, false, 1.0);
}

QImage drawFamily(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 360.0, side / 360.0);

    // An evening at home: warm dusk through a window, soft light on the three of them.
    QLinearGradient dusk(0, 0, 0, 360);
    dusk.setColorAt(0, rgb(58, 52, 74));
    dusk.setColorAt(1, rgb(176, 122, 98));
    p.fillRect(QRectF(0, 0, 360, 360), dusk);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(255, 214, 160, 46));
    p.drawRoundedRect(QRectF(226, 26, 110, 140), 10, 10);
    p.setBrush(rgb(58, 52, 74, 120));
    p.drawRect(QRectF(279, 26, 4, 140));
    p.drawRect(QRectF(226, 94, 110, 4));
    QRadialGradient glow(QPointF(280, 80), 220);
    glow.setColorAt(0, rgb(255, 214, 160, 90));
    glow.setColorAt(1, rgb(255, 214, 160, 0));
    p.fillRect(QRectF(0, 0, 360, 360), glow);

    const Face dad {QPointF(180, 142), 54, 64, rgb(222, 170, 132), rgb(86, 58, 40)};
    drawNeck(p, dad, 44);
    // A sage knit sweater in the brand's family of greens.
    const QPainterPath body = torso(QPointF(180, 206), 108, 380, 38);
    QLinearGradient knit(0, 206, 0, 360);
    knit.setColorAt(0, shade(AppColors::brandSecondary(), 0.78));
    knit.setColorAt(1, shade(AppColors::brandSecondary(), 0.5));
    p.fillPath(body, knit);
    p.setPen(QPen(GlassPainting::white(0.08), 2));
    for (double y = 236; y < 360; y += 14)
        p.drawLine(QPointF(70, y), QPointF(290, y));
    p.setPen(Qt::NoPen);
    p.setBrush(shade(AppColors::brandSecondary(), 0.65));
    p.drawRoundedRect(QRectF(148, 200, 64, 18), 9, 9);

    drawHead(p, dad);
    // Short hair and a trimmed beard.
    QPainterPath hair;
    hair.moveTo(126, 140);
    hair.cubicTo(118, 90, 152, 74, 182, 76);
    hair.cubicTo(214, 74, 246, 92, 234, 140);
    hair.cubicTo(228, 112, 206, 102, 180, 104);
    hair.cubicTo(156, 102, 134, 112, 126, 140);
    p.fillPath(hair, dad.hair);
    QPainterPath beard;
    beard.moveTo(128, 150);
    beard.cubicTo(132, 214, 228, 214, 232, 150);
    beard.cubicTo(224, 176, 208, 186, 180, 186);
    beard.cubicTo(152, 186, 136, 176, 128, 150);
    p.fillPath(beard, shade(dad.hair, 1.05));
    drawFeatures(p, dad, false, 1.0);

    drawChild(p, {QPointF(86, 270), 36, 40, rgb(240, 196, 164), rgb(148, 92, 56)}, rgb(236, 138, 120), true, false);
    drawChild(p, {QPointF(282, 280), 33, 37, rgb(214, 160, 124), rgb(70, 48, 36)}, rgb(104, 148, 196), false, true);
    return image;
}

// ---- the loader ------------------------------------------------------------------------------------

constexpr int kVideoSide = 480;
constexpr int kFramesPerSecond = 30;
constexpr int kLoopFrames = 90;

// One frame of the loop at phase t in [0, 1): every motion is a whole number of turns per loop, so the
// last frame runs into the first without a seam.
QImage drawLoaderFrame(double t)
{
    QImage image(kVideoSide, kVideoSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    const QPointF centre(kVideoSide / 2.0, kVideoSide / 2.0);
    const double turn = 2 * kPi * t;
    const double breath = 0.5 - 0.5 * std::cos(turn);
    const double radius = 110 + 14 * breath;

    // The blob's outline: a circle with slow ripples travelling round it.
    QPainterPath blob;
    constexpr int points = 180;
    for (int i = 0; i <= points; ++i) {
        const double a = 2 * kPi * i / points;
        const double r = radius
            * (1 + 0.055 * std::sin(3 * a + turn) + 0.035 * std::sin(5 * a - 2 * turn)
               + 0.025 * std::sin(2 * a + 3 * turn));
        const QPointF point = centre + QPointF(std::cos(a) * r, std::sin(a) * r);
        if (i == 0)
            blob.moveTo(point);
        else
            blob.lineTo(point);
    }
    blob.closeSubpath();

    const QColor brand = AppColors::brandPrimary();
    const QColor deep = AppColors::brandSecondary();
    // A wide halo, the body over it, and a soft highlight that drifts round inside.
    QImage halo(image.size(), QImage::Format_ARGB32_Premultiplied);
    halo.fill(Qt::transparent);
    {
        QPainter p(&halo);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(centre);
        p.scale(1.2, 1.2);
        p.translate(-centre);
        p.fillPath(blob, GlassPainting::withOpacity(brand, 0.42 + 0.18 * breath));
    }
    GlassPainting::blurImage(halo, 32);

    QImage body(image.size(), QImage::Format_ARGB32_Premultiplied);
    body.fill(Qt::transparent);
    {
        QPainter p(&body);
        p.setRenderHint(QPainter::Antialiasing);
        QRadialGradient fill(centre + QPointF(std::cos(turn) * 16, std::sin(turn) * 16), radius * 1.25);
        fill.setColorAt(0, GlassPainting::mix(brand, Qt::white, 0.35));
        fill.setColorAt(0.45, brand);
        fill.setColorAt(1, shade(deep, 0.62));
        p.fillPath(blob, fill);
        const QPointF spot = centre + QPointF(std::cos(turn + 2.2) * radius * 0.3, std::sin(turn + 2.2) * radius * 0.3);
        QRadialGradient highlight(spot, radius * 0.55);
        highlight.setColorAt(0, GlassPainting::white(0.28 + 0.12 * breath));
        highlight.setColorAt(1, GlassPainting::white(0));
        p.setClipPath(blob);
        p.fillRect(QRectF(0, 0, kVideoSide, kVideoSide), highlight);
    }
    GlassPainting::blurImage(body, 4);

    QPainter p(&image);
    p.drawImage(0, 0, halo);
    p.drawImage(0, 0, body);
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    // Three motes circling once per loop.
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 3; ++i) {
        const double a = turn + i * 2 * kPi / 3;
        const double r = radius * 1.6 + 10 * std::sin(turn * 2 + i);
        const QPointF mote = centre + QPointF(std::cos(a) * r, std::sin(a) * r);
        QRadialGradient dot(mote, 9);
        dot.setColorAt(0, GlassPainting::withOpacity(brand, 0.6));
        dot.setColorAt(1, GlassPainting::withOpacity(brand, 0));
        p.fillRect(QRectF(mote - QPointF(10, 10), QSizeF(20, 20)), dot);
    }
    return image;
}

bool writeLoader(const QString &path)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        std::fprintf(stderr, "ffmpeg not found: the loader video was not written\n");
        return false;
    }
    QTemporaryDir frames;
    if (!frames.isValid())
        return false;
    for (int i = 0; i < kLoopFrames; ++i) {
        const QString frame = frames.filePath(QStringLiteral("frame_%1.png").arg(i, 3, 10, QLatin1Char('0')));
        if (!drawLoaderFrame(double(i) / kLoopFrames).save(frame, "png"))
            return false;
    }
    // H.264 in a QuickTime file, no sound, small enough to ship; full-range colour keeps black black.
    const QStringList arguments = {QStringLiteral("-y"),
                                   QStringLiteral("-loglevel"),
                                   QStringLiteral("error"),
                                   QStringLiteral("-framerate"),
                                   QString::number(kFramesPerSecond),
                                   QStringLiteral("-i"),
                                   frames.filePath(QStringLiteral("frame_%03d.png")),
                                   QStringLiteral("-an"),
                                   QStringLiteral("-c:v"),
                                   QStringLiteral("libx264"),
                                   QStringLiteral("-preset"),
                                   QStringLiteral("veryslow"),
                                   QStringLiteral("-crf"),
                                   QStringLiteral("26"),
                                   QStringLiteral("-pix_fmt"),
                                   QStringLiteral("yuv420p"),
                                   QStringLiteral("-movflags"),
                                   QStringLiteral("+faststart"),
                                   QStringLiteral("-map_metadata"),
                                   QStringLiteral("-1"),
                                   QStringLiteral("-fflags"),
                                   QStringLiteral("+bitexact"),
                                   QStringLiteral("-flags:v"),
                                   QStringLiteral("+bitexact"),
                                   path};
    QProcess encoder;
    encoder.setProcessChannelMode(QProcess::ForwardedChannels);
    encoder.start(ffmpeg, arguments);
    if (!encoder.waitForFinished(300000) || encoder.exitStatus() != QProcess::NormalExit || encoder.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg failed writing %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.size() > 2 || (args.size() == 2 && args.at(1) != QLatin1String("--no-video"))) {
        std::fprintf(stderr, "usage: %s <resources folder> [--no-video]\n", argv[0]);
        return 2;
    }
    const QDir root(args.at(0));
    if (!root.mkpath(QStringLiteral("Images"))) {
        std::fprintf(stderr, "cannot create %s/Images\n", qPrintable(args.at(0)));
        return 1;
    }
    const auto image = [&root](const QString &name) { return root.filePath(QStringLiteral("Images/") + name); };
    // Twice the 180-point square the note gives the photo.
    bool ok = writePng(drawDeveloper(360), image(QStringLiteral("founder_photo_dry.png")));
    ok = writePng(drawFamily(360), image(QStringLiteral("founder_photo_family.png"))) && ok;
    if (args.size() == 1)
        ok = writeLoader(image(QStringLiteral("analyzing_loader.mov"))) && ok;
    return ok ? 0 : 1;
}
