#include "TamsoMac/Core/UsageStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <cmath>

#include "TamsoMac/Helpers/DayKey.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace {

void appendJsonString(QByteArray &out, const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    out.append('"');
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (byte < 0x20) {
                out.append("\\u00");
                out.append(hex[byte >> 4]);
                out.append(hex[byte & 0xf]);
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
}

void saveError(const QString &why)
{
    Log::console(QStringLiteral("[UsageStore] Save error: ") + why);
}

void loadError(const QString &why)
{
    Log::console(QStringLiteral("[UsageStore] Load error: ") + why);
}

} // namespace

UsageStore::UsageStore()
    : m_directory(Paths::applicationSupport() + QStringLiteral("/TamsoMac/UsageData"))
{
    QDir().mkpath(m_directory);
}

QString UsageStore::fileName(const QString &day) const
{
    return m_directory + QStringLiteral("/usage_") + day + QStringLiteral(".json");
}

QByteArray UsageStore::encode(const QList<AppUsageEntry> &entries, QString *error)
{
    QByteArray out;
    out.reserve(entries.size() * 96 + 2);
    out.append('[');
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const AppUsageEntry &entry = entries.at(i);
        if (!std::isfinite(entry.totalSeconds)) {
            if (error)
                *error = QStringLiteral("entry %1 has a total that is not a finite number").arg(i);
            return {};
        }
        if (i > 0)
            out.append(',');
        out.append("{\"bundleId\":");
        appendJsonString(out, entry.bundleId);
        out.append(",\"appName\":");
        appendJsonString(out, entry.appName);
        out.append(",\"totalSeconds\":");
        out.append(QByteArray::number(entry.totalSeconds, 'g', QLocale::FloatingPointShortest));
        out.append(",\"dateString\":");
        appendJsonString(out, entry.dateString);
        out.append('}');
    }
    out.append(']');
    return out;
}

std::optional<QList<AppUsageEntry>> UsageStore::decode(const QByteArray &data, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("%1 at offset %2").arg(parseError.errorString()).arg(parseError.offset));
    if (!document.isArray())
        return fail(QStringLiteral("the file does not hold a list of entries"));
    const QJsonArray array = document.array();
    QList<AppUsageEntry> entries;
    entries.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        // A value that is not an object reads as an empty one, which lacks every key.
        const auto entry = AppUsageEntry::fromJson(array.at(i).toObject());
        if (!entry)
            return fail(QStringLiteral("entry %1 lacks a key or holds one of the wrong type").arg(i));
        entries.append(*entry);
    }
    return entries;
}

QList<AppUsageEntry> UsageStore::load(const QString &day)
{
    if (!DayKey::parse(day)) {
        loadError(QStringLiteral("not a day key: ") + day);
        return {};
    }
    QFile file(fileName(day));
    if (!file.exists()) {
        m_replaceableDays.insert(day);
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_replaceableDays.remove(day);
        loadError(file.errorString());
        return {};
    }
    QString error;
    const auto entries = decode(file.readAll(), &error);
    if (!entries) {
        m_replaceableDays.remove(day);
        loadError(error);
        return {};
    }
    m_replaceableDays.insert(day);
    return *entries;
}

void UsageStore::save(const QList<AppUsageEntry> &entries, const QString &day)
{
    if (!DayKey::parse(day)) {
        saveError(QStringLiteral("not a day key: ") + day);
        return;
    }
    QString error;
    const QByteArray data = encode(entries, &error);
    if (data.isEmpty()) {
        saveError(error);
        return;
    }
    if (!m_replaceableDays.contains(day) && !keepUnreadableFileAside(day, &error)) {
        saveError(error);
        return;
    }
    if (!AtomicFile::write(fileName(day), data, &error)) {
        saveError(error);
        return;
    }
    m_replaceableDays.insert(day);
}

bool UsageStore::keepUnreadableFileAside(const QString &day, QString *error)
{
    const QString path = fileName(day);
    QFile file(path);
    if (!file.exists())
        return true;
    if (file.open(QIODevice::ReadOnly) && decode(file.readAll()))
        return true;
    file.close();

    const QString stem = path + QStringLiteral(".corrupt-")
        + Clock::current().now().toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem;
    for (int n = 2; QFile::exists(aside); ++n)
        aside = stem + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path, aside)) {
        if (error)
            *error = QStringLiteral("cannot keep the unreadable file %1 aside").arg(path);
        return false;
    }
    Log::console(QStringLiteral("[UsageStore] Kept the unreadable file as ") + aside);
    return true;
}
