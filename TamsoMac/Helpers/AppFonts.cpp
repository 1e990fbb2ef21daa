#include "TamsoMac/Helpers/AppFonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStringList>

#include "TamsoMac/Helpers/Bundle.h"
#include "platform/Log.h"

namespace {

// How each face the views name shows up in Qt's font database once its file is registered.
struct Face
{
    QLatin1String postScriptName;
    QLatin1String family;
    QFont::Weight weight;
    bool italic;
};

constexpr Face kFaces[] = {
    {QLatin1String("Outfit-Regular"), QLatin1String("Outfit"), QFont::Normal, false},
    {QLatin1String("Outfit-Medium"), QLatin1String("Outfit"), QFont::Medium, false},
    {QLatin1String("Outfit-SemiBold"), QLatin1String("Outfit"), QFont::DemiBold, false},
    {QLatin1String("Outfit-Bold"), QLatin1String("Outfit"), QFont::Bold, false},
    {QLatin1String("InstrumentSerif-Regular"), QLatin1String("Instrument Serif"), QFont::Normal, false},
    {QLatin1String("InstrumentSerif-Italic"), QLatin1String("Instrument Serif"), QFont::Normal, true},
    {QLatin1String("JetBrainsMono-Bold"), QLatin1String("JetBrains Mono"), QFont::Bold, false},
};

} // namespace

QList<int> registerFonts()
{
    return registerFonts(Bundle::tamso());
}

QList<int> registerFonts(const Bundle &bundle)
{
    const auto folder = bundle.url(QStringLiteral("Fonts"));
    if (!folder) {
        Log::system(QStringLiteral("TamsoMac: Fonts directory not found in bundle"));
        return {};
    }
    // An unreadable folder lists nothing, which reads as an empty one.
    const QFileInfoList entries = QDir(*folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    QStringList files;
    for (const QFileInfo &entry : entries) {
        const QString extension = entry.suffix().toLower();
        if (extension == QLatin1String("ttf") || extension == QLatin1String("otf"))
            files.append(entry.filePath());
    }
    if (files.isEmpty()) {
        Log::system(QStringLiteral("TamsoMac: no font files found in ") + *folder);
        return {};
    }
    QList<int> ids;
    QStringList errors;
    for (const QString &file : files) {
        const int id = QFontDatabase::addApplicationFont(file);
        if (id < 0)
            errors.append(QStringLiteral("could not register ") + file);
        else
            ids.append(id);
    }
    if (!errors.isEmpty())
        Log::system(QStringLiteral("TamsoMac: font registration errors: [") + errors.join(QStringLiteral(", "))
                    + QLatin1Char(']'));
    return ids;
}

QFont appFont(const QString &postScriptName, qreal size)
{
    QFont font;
    for (const Face &face : kFaces) {
        if (face.postScriptName == postScriptName) {
            font = QFont(face.family);
            font.setWeight(face.weight);
            font.setItalic(face.italic);
            break;
        }
    }
    // Sizes are in points of the original design, which are logical pixels here.
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

QFont appFont(const char *postScriptName, qreal size)
{
    return appFont(QString::fromLatin1(postScriptName), size);
}
