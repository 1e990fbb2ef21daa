#include "TamsoMac/Helpers/Bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Where a table keeps one plural form of a key: no English text holds this separator.
QString pluralFormKey(const QString &key, const QString &category)
{
    return key + QChar(0x1F) + category;
}

const QString kBundleName = QStringLiteral(TAMSO_BUNDLE_NAME);
const QString kBuildTreeBundle = QStringLiteral(TAMSO_BUNDLE_BUILD_DIR);

QString executableDir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

bool isBundleDir(const QString &path)
{
    return QFileInfo(path).isDir();
}

std::unique_ptr<Bundle> &overrideBundle()
{
    static std::unique_ptr<Bundle> bundle;
    return bundle;
}

} // namespace

Bundle::Bundle(const QString &path)
    : m_path(QDir::cleanPath(path))
{
}

QStringList Bundle::searchPaths(const QString &executableDir)
{
    return {
        // The installed layout: <prefix>/bin/tamso with <prefix>/share/tamso/<bundle>.
        QDir::cleanPath(executableDir + QStringLiteral("/../share/tamso/") + kBundleName),
        executableDir + QLatin1Char('/') + kBundleName,
        kBuildTreeBundle,
    };
}

std::optional<QString> Bundle::locate(const QString &executableDir)
{
    for (const QString &path : searchPaths(executableDir)) {
        if (isBundleDir(path))
            return path;
    }
    return std::nullopt;
}

QString Bundle::missingMessage(const QString &executableDir)
{
    const QStringList paths = searchPaths(executableDir);
    return QStringLiteral("could not load resource bundle: from ") + paths.at(1) + QStringLiteral(" or ") + paths.at(2);
}

const Bundle &Bundle::tamso()
{
    if (overrideBundle())
        return *overrideBundle();
    static const Bundle *bundle = [] {
        const QString installed = searchPaths(executableDir()).first();
        if (isBundleDir(installed))
            return static_cast<const Bundle *>(new Bundle(installed));
        return &module();
    }();
    return *bundle;
}

const Bundle &Bundle::module()
{
    static const Bundle *bundle = [] {
        const QString dir = executableDir();
        // Beside the executable, then the build tree: the installed layout is tamso()'s own.
        for (const QString &path : searchPaths(dir).mid(1)) {
            if (isBundleDir(path))
                return new Bundle(path);
        }
        std::fprintf(stderr, "%s\n", missingMessage(dir).toLocal8Bit().constData());
        std::abort();
    }();
    return *bundle;
}

void Bundle::setOverrideForTesting(const QString &path)
{
    overrideBundle() = path.isEmpty() ? nullptr : std::make_unique<Bundle>(path);
}

std::optional<QString> Bundle::url(const QString &name, const QString &extension, const QString &subdirectory) const
{
    // Names come from our own code, never from outside; still, nothing may climb out of the bundle.
    const QString file = extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
    const QString relative = subdirectory.isEmpty() ? file : subdirectory + QLatin1Char('/') + file;
    if (relative.isEmpty() || QDir::isAbsolutePath(relative)
        || relative.split(QLatin1Char('/')).contains(QLatin1String("..")))
        return std::nullopt;
    const QString full = m_path + QLatin1Char('/') + relative;
    if (!QFileInfo::exists(full))
        return std::nullopt;
    return full;
}

std::optional<QString> Bundle::imageUrl(const QString &name, const QString &extension) const
{
    if (auto first = url(QStringLiteral("Images/") + name, extension))
        return first;
    return url(name, extension, QStringLiteral("Images"));
}

QImage Bundle::image(const QString &name, const QString &extension) const
{
    const auto path = imageUrl(name, extension);
    if (!path)
        return {};
    // Asked to guess, Qt's reader offers the file to every image plugin it has, and loading them maps
    // a dozen decoding libraries for good. The bundle's pictures are PNG files, which Qt reads itself.
    if (QFileInfo(*path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0) {
        QImageReader reader(*path, "png");
        reader.setAutoDetectImageFormat(false);
        return reader.read();
    }
    return QImage(*path);
}

QString Bundle::localizedString(const QString &key) const
{
    return localizedString(key, QLocale().name().section(QLatin1Char('_'), 0, 0));
}

QString Bundle::localizedString(const QString &key, const QString &language) const
{
    const auto &strings = table(language);
    const auto it = strings.constFind(key);
    return it == strings.constEnd() || it->isEmpty() ? key : *it;
}

QStringList Bundle::localizations() const
{
    QStringList languages = {QStringLiteral("en")};
    const QDir strings(m_path + QStringLiteral("/Strings"));
    for (const QFileInfo &file : strings.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        if (!languages.contains(file.completeBaseName()))
            languages.append(file.completeBaseName());
    }
    return languages;
}

QStringList Bundle::preferredLocalizations() const
{
    return preferredLocalizations(localizations(), QLocale().uiLanguages());
}

QStringList Bundle::preferredLocalizations(const QStringList &available, const QStringList &userLanguages)
{
    QStringList preferred;
    for (const QString &language : userLanguages) {
        // "ru-RU" and "ru_RU" both ask for the bundle's "ru".
        const QString base = language.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
        if (available.contains(base) && !preferred.contains(base))
            preferred.append(base);
    }
    if (preferred.isEmpty())
        preferred.append(QStringLiteral("en"));
    return preferred;
}

const QHash<QString, QString> &Bundle::table(const QString &language) const
{
    auto it = m_tables.find(language);
    if (it != m_tables.end())
        return *it;
    QHash<QString, QString> strings;
    // English is the keys themselves; other languages have a table (possibly none yet).
    if (language != QLatin1String("en")) {
        if (const auto path = url(language, QStringLiteral("json"), QStringLiteral("Strings"))) {
            QFile file(*path);
            if (file.open(QIODevice::ReadOnly)) {
                const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
                for (auto entry = object.begin(); entry != object.end(); ++entry) {
                    if (entry.value().isString()) {
                        strings.insert(entry.key(), entry.value().toString());
                    } else if (entry.value().isObject()) {
                        const QJsonObject forms = entry.value().toObject();
                        for (auto form = forms.begin(); form != forms.end(); ++form) {
                            if (form.value().isString())
                                strings.insert(pluralFormKey(entry.key(), form.key()), form.value().toString());
                        }
                    }
                }
            }
        }
    }
    return *m_tables.insert(language, strings);
}

QString Bundle::localizedCount(const QString &one, const QString &other, qint64 count) const
{
    return localizedCount(one, other, count, QLocale().name().section(QLatin1Char('_'), 0, 0));
}

QString Bundle::localizedCount(const QString &one, const QString &other, qint64 count, const QString &language) const
{
    const auto &strings = table(language);
    for (const QString &category : {pluralCategory(language, count), QStringLiteral("other")}) {
        const auto it = strings.constFind(pluralFormKey(other, category));
        if (it != strings.constEnd() && !it->isEmpty())
            return *it;
    }
    // No forms: a translation of the English form the number takes, else one text for every number.
    const bool singular = pluralCategory(QStringLiteral("en"), count) == QLatin1String("one");
    for (const QString &key : singular ? QStringList {one, other} : QStringList {other}) {
        const auto it = strings.constFind(key);
        if (it != strings.constEnd() && !it->isEmpty())
            return *it;
    }
    return singular ? one : other;
}

QString Bundle::pluralCategory(const QString &language, qint64 count)
{
    const quint64 n = count < 0 ? 0 - quint64(count) : quint64(count);
    if (language == QLatin1String("ru") || language == QLatin1String("uk") || language == QLatin1String("be")) {
        const quint64 lastDigit = n % 10;
        const quint64 lastTwo = n % 100;
        if (lastDigit == 1 && lastTwo != 11)
            return QStringLiteral("one");
        if (lastDigit >= 2 && lastDigit <= 4 && (lastTwo < 12 || lastTwo > 14))
            return QStringLiteral("few");
        return QStringLiteral("many");
    }
    return n == 1 ? QStringLiteral("one") : QStringLiteral("other");
}

QString tamsoText(const QString &key)
{
    return Bundle::tamso().localizedString(key);
}
