// Draws the quick-share icons of the invite sheet into the resource bundle's Images/ folder:
//   social_telegram.svg    a paper plane
//   social_whatsapp.svg    a round chat bubble
//   social_instagram.svg   a camera
//   social_facebook.svg    two people
//   social_x.svg           a short post
//   social_linkedin.svg    a briefcase
// Each is a generic pictogram of what the service is used for, in white on a rounded tile of a colour
// that tells the six apart; none copies a service's own mark. Fixed numbers in a 44-unit square, so the
// same build writes the same files.
//
//     social_icons <resources folder>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

#include "ArtSupport.h"

namespace {

struct Icon
{
    QString name;
    // The tile's colours, top and bottom.
    QString top;
    QString bottom;
    // The pictogram; "TILE" stands for the tile's lower colour where the drawing cuts into white.
    QString drawing;
};

QString svg(const Icon &icon)
{
    QString drawing = icon.drawing;
    drawing.replace(QStringLiteral("TILE"), icon.bottom);
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"44\" height=\"44\" viewBox=\"0 0 44 44\">\n"
               "  <defs>\n"
               "    <linearGradient id=\"tile\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
               "      <stop offset=\"0\" stop-color=\"%1\"/>\n"
               "      <stop offset=\"1\" stop-color=\"%2\"/>\n"
               "    </linearGradient>\n"
               "  </defs>\n"
               "  <rect x=\"0\" y=\"0\" width=\"44\" height=\"44\" rx=\"11\" fill=\"url(#tile)\"/>\n"
               "%3"
               "</svg>\n")
        .arg(icon.top, icon.bottom, drawing);
}

QList<Icon> icons()
{
    return {
        {QStringLiteral("social_telegram"), QStringLiteral("#3FB4EA"), QStringLiteral("#1F8FCB"),
         QStringLiteral("  <path d=\"M9.5 21.6 L33.5 12 L28.4 32.6 L21.3 27.4 Z\" fill=\"#FFFFFF\"/>\n"
                        "  <path d=\"M17.6 24.6 L33.5 12 L21.3 27.4 L19.2 32 Z\" fill=\"#FFFFFF\" "
                        "fill-opacity=\"0.72\"/>\n"
                        "  <path d=\"M17.6 24.6 L19.2 32 L21.3 27.4 Z\" fill=\"#FFFFFF\" fill-opacity=\"0.5\"/>\n")},
        {QStringLiteral("social_whatsapp"), QStringLiteral("#3DCB7A"), QStringLiteral("#1FA65A"),
         QStringLiteral("  <circle cx=\"22.5\" cy=\"21\" r=\"11.5\" fill=\"#FFFFFF\"/>\n"
                        "  <path d=\"M13.4 26.4 L10.5 34 L18.6 30.9 Z\" fill=\"#FFFFFF\"/>\n"
                        "  <circle cx=\"17.6\" cy=\"21\" r=\"1.9\" fill=\"TILE\"/>\n"
                        "  <circle cx=\"22.5\" cy=\"21\" r=\"1.9\" fill=\"TILE\"/>\n"
                        "  <circle cx=\"27.4\" cy=\"21\" r=\"1.9\" fill=\"TILE\"/>\n")},
        {QStringLiteral("social_instagram"), QStringLiteral("#D9477F"), QStringLiteral("#A3339C"),
         QStringLiteral("  <rect x=\"17\" y=\"11.5\" width=\"10\" height=\"6\" rx=\"1.6\" fill=\"#FFFFFF\"/>\n"
                        "  <rect x=\"9.5\" y=\"15\" width=\"25\" height=\"17.5\" rx=\"4\" fill=\"#FFFFFF\"/>\n"
                        "  <circle cx=\"22\" cy=\"23.6\" r=\"5.8\" fill=\"TILE\"/>\n"
                        "  <circle cx=\"22\" cy=\"23.6\" r=\"3.3\" fill=\"#FFFFFF\"/>\n"
                        "  <circle cx=\"30\" cy=\"18.8\" r=\"1.3\" fill=\"TILE\"/>\n")},
        {QStringLiteral("social_facebook"), QStringLiteral("#4F86EE"), QStringLiteral("#2E5FCB"),
         QStringLiteral("  <circle cx=\"15.8\" cy=\"17.6\" r=\"3.6\" fill=\"#FFFFFF\" fill-opacity=\"0.65\"/>\n"
                        "  <path d=\"M8.5 30.5 C8.5 25.9 11.4 23.2 15.8 23.2 C18.2 23.2 20.1 24 21.3 25.5 "
                        "L20 30.5 Z\" fill=\"#FFFFFF\" fill-opacity=\"0.65\"/>\n"
                        "  <circle cx=\"25.5\" cy=\"16.6\" r=\"4.6\" fill=\"#FFFFFF\"/>\n"
                        "  <path d=\"M16 32.5 C16 26.4 20 23.2 25.5 23.2 C31 23.2 35 26.4 35 32.5 Z\" "
                        "fill=\"#FFFFFF\"/>\n")},
        {QStringLiteral("social_x"), QStringLiteral("#3A3F4B"), QStringLiteral("#1B1E25"),
         QStringLiteral("  <rect x=\"9.5\" y=\"11.5\" width=\"25\" height=\"18\" rx=\"3.5\" fill=\"#FFFFFF\"/>\n"
                        "  <path d=\"M14.5 29 L13.5 34.5 L20.5 29 Z\" fill=\"#FFFFFF\"/>\n"
                        "  <rect x=\"14\" y=\"16\" width=\"16\" height=\"2.2\" rx=\"1.1\" fill=\"TILE\"/>\n"
                        "  <rect x=\"14\" y=\"19.9\" width=\"12\" height=\"2.2\" rx=\"1.1\" fill=\"TILE\"/>\n"
                        "  <rect x=\"14\" y=\"23.8\" width=\"14\" height=\"2.2\" rx=\"1.1\" fill=\"TILE\"/>\n")},
        {QStringLiteral("social_linkedin"), QStringLiteral("#2C86C9"), QStringLiteral("#145E9A"),
         QStringLiteral("  <path d=\"M18 17.5 V14.4 C18 13.3 18.8 12.5 19.9 12.5 H24.1 C25.2 12.5 26 13.3 26 14.4 "
                        "V17.5\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"2.2\"/>\n"
                        "  <rect x=\"9.5\" y=\"16.5\" width=\"25\" height=\"16\" rx=\"3\" fill=\"#FFFFFF\"/>\n"
                        "  <rect x=\"9.5\" y=\"22.6\" width=\"25\" height=\"1.8\" fill=\"TILE\"/>\n"
                        "  <rect x=\"19.6\" y=\"21\" width=\"4.8\" height=\"5\" rx=\"1.2\" fill=\"#FFFFFF\" "
                        "stroke=\"TILE\" stroke-width=\"1.2\"/>\n")},
    };
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    const std::optional<QDir> images = ArtSupport::imagesFolder(argv[1]);
    if (!images)
        return 1;
    bool ok = true;
    for (const Icon &icon : icons()) {
        QFile file(images->filePath(icon.name + QStringLiteral(".svg")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(svg(icon).toUtf8()) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
