#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// The resource bundle "TamsoMac_TamsoMac.bundle": a folder with Fonts, Images, AvatarPresets and the
// string tables (Strings/<language>.json, an object from English text to translation). Every screen
// text, image, font and preset is found through Bundle::tamso().
class Bundle
{
public:
    explicit Bundle(const QString &path);

    // The installed bundle (<prefix>/share/tamso beside <prefix>/bin), else Bundle::module().
    static const Bundle &tamso();
    // The bundle beside the executable, else the one in the build tree; ends the process when neither
    // exists.
    static const Bundle &module();

    // Replaces what tamso() returns (tests); an empty path restores the normal lookup.
    static void setOverrideForTesting(const QString &path);

    // Where tamso() looks, in order, for an executable in executableDir: the installed layout, beside
    // the executable, the build tree (the last two are module()'s).
    static QStringList searchPaths(const QString &executableDir);
    // The first of those folders that exists, or none.
    static std::optional<QString> locate(const QString &executableDir);
    // What the process says on standard error before it ends when the bundle is nowhere.
    static QString missingMessage(const QString &executableDir);

    QString path() const { return m_path; }

    // The path of a resource, or nothing. An empty extension names a folder or a file without one.
    std::optional<QString> url(const QString &name, const QString &extension = {},
                               const QString &subdirectory = {}) const;
    // Images and videos: "Images/<name>.<ext>" first, then "<name>.<ext>" in the folder "Images".
    std::optional<QString> imageUrl(const QString &name, const QString &extension = QStringLiteral("png")) const;
    // A missing image is no error: a null image, and nothing logged.
    QImage image(const QString &name, const QString &extension = QStringLiteral("png")) const;

    // The text for an English key in the current locale's table; the key itself when untranslated.
    QString localizedString(const QString &key) const;
    QString localizedString(const QString &key, const QString &language) const;

    // A text that counts something, in the form its number takes. The English keys are the singular and
    // the plural; a string table gives a language's forms as an object under the plural key, by plural
    // category ({"one": ..., "few": ..., "many": ..., "other": ...}), or one text for every number.
    QString localizedCount(const QString &one, const QString &other, qint64 count) const;
    QString localizedCount(const QString &one, const QString &other, qint64 count, const QString &language) const;
    // The plural category of a whole number in a language: "one", "few", "many" or "other" (English and
    // languages without rules here: "one" for 1 alone).
    static QString pluralCategory(const QString &language, qint64 count);

    // The languages the bundle speaks: English (its keys) and one per string table ("ru").
    QStringList localizations() const;
    // Those of them the user prefers, in the order of the user's interface languages; English alone when
    // none matches.
    QStringList preferredLocalizations() const;
    static QStringList preferredLocalizations(const QStringList &available, const QStringList &userLanguages);

private:
    const QHash<QString, QString> &table(const QString &language) const;

    QString m_path;
    mutable QHash<QString, QHash<QString, QString>> m_tables;
};

// Screen text lookup in the current locale: tamsoText(QStringLiteral("got it")). Texts with values to
// insert use the overload in TextFormat.h.
QString tamsoText(const QString &key);
