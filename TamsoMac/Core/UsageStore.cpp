#include "TamsoMac/Core/UsageStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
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

// Reads the usage files as this store writes them (an array of flat objects whose values are texts and
// numbers) straight from the bytes. The general JSON parser builds a document first and costs several
// times as much, which a month of history read at once makes noticeable. Anything else (other value
// kinds, a key twice, a number or text the strict grammar does not allow) gives up, and the caller uses
// the general parser, so a file reads the same either way.
class QuickUsageParser
{
public:
    explicit QuickUsageParser(const QByteArray &data)
        : m_p(data.constData())
        , m_end(data.constData() + data.size())
    {
    }

    std::optional<QList<AppUsageEntry>> parse()
    {
        QList<AppUsageEntry> entries;
        skipSpace();
        if (!take('['))
            return std::nullopt;
        skipSpace();
        if (!take(']')) {
            for (;;) {
                AppUsageEntry entry;
                if (!parseEntry(entry))
                    return std::nullopt;
                entries.append(entry);
                skipSpace();
                if (take(','))
                    continue;
                if (take(']'))
                    break;
                return std::nullopt;
            }
        }
        skipSpace();
        if (m_p != m_end)
            return std::nullopt;
        return entries;
    }

private:
    enum Field { bundleId = 1, appName = 2, totalSeconds = 4, dateString = 8 };

    bool parseEntry(AppUsageEntry &entry)
    {
        skipSpace();
        if (!take('{'))
            return false;
        int seen = 0;
        skipSpace();
        if (take('}'))
            return false;
        for (;;) {
            skipSpace();
            QString key;
            if (!parseString(key))
                return false;
            skipSpace();
            if (!take(':'))
                return false;
            skipSpace();
            int field = 0;
            if (key == QLatin1String("bundleId"))
                field = bundleId;
            else if (key == QLatin1String("appName"))
                field = appName;
            else if (key == QLatin1String("totalSeconds"))
                field = totalSeconds;
            else if (key == QLatin1String("dateString"))
                field = dateString;
            else
                return false;
            if (seen & field)
                return false;
            seen |= field;
            const bool ok = field == totalSeconds ? parseNumber(entry.totalSeconds)
                                                  : parseString(field == bundleId      ? entry.bundleId
                                                                    : field == appName ? entry.appName
                                                                                       : entry.dateString);
            if (!ok)
                return false;
            skipSpace();
            if (take(','))
                continue;
            if (take('}'))
                break;
            return false;
        }
        return seen == (bundleId | appName | totalSeconds | dateString);
    }

    bool parseString(QString &out)
    {
        if (!take('"'))
            return false;
        const char *start = m_p;
        bool plain = true;
        while (m_p != m_end && *m_p != '"') {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c < 0x20)
                return false;
            if (c == '\\' || c >= 0x80)
                plain = false;
            if (c == '\\') {
                if (++m_p == m_end)
                    return false;
            }
            ++m_p;
        }
        if (m_p == m_end)
            return false;
        const QByteArrayView raw(start, m_p - start);
        ++m_p;
        if (plain) {
            out = QString::fromLatin1(raw);
            return true;
        }
        return unescape(raw, out);
    }

    static bool unescape(QByteArrayView raw, QString &out)
    {
        QByteArray utf8;
        utf8.reserve(raw.size());
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const char c = raw[i];
            if (c != '\\') {
                utf8.append(c);
                continue;
            }
            const char e = raw[++i];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                utf8.append(e);
                break;
            case 'b':
                utf8.append('\b');
                break;
            case 'f':
                utf8.append('\f');
                break;
            case 'n':
                utf8.append('\n');
                break;
            case 'r':
                utf8.append('\r');
                break;
            case 't':
                utf8.append('\t');
                break;
            case 'u': {
                char32_t code = 0;
                if (!hex4(raw, i + 1, code))
                    return false;
                i += 4;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    char32_t low = 0;
                    if (i + 6 >= raw.size() || raw[i + 1] != '\\' || raw[i + 2] != 'u' || !hex4(raw, i + 3, low)
                        || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    i += 6;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    return false;
                }
                utf8.append(QString::fromUcs4(&code, 1).toUtf8());
                break;
            }
            default:
                return false;
            }
        }
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        out = decoder(utf8);
        return !decoder.hasError();
    }

    static bool hex4(QByteArrayView raw, qsizetype at, char32_t &code)
    {
        if (at + 4 > raw.size())
            return false;
        code = 0;
        for (qsizetype i = at; i < at + 4; ++i) {
            const char c = raw[i];
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                return false;
            code = code * 16 + char32_t(digit);
        }
        return true;
    }

    bool parseNumber(double &out)
    {
        // The grammar of a JSON number, checked before converting it.
        const char *start = m_p;
        take('-');
        if (take('0')) {
        } else if (digits() == 0) {
            return false;
        }
        if (take('.') && digits() == 0)
            return false;
        if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            if (!take('+'))
                take('-');
            if (digits() == 0)
                return false;
        }
        const auto [end, error] = std::from_chars(start, m_p, out);
        return error == std::errc() && end == m_p && std::isfinite(out);
    }

    int digits()
    {
        int count = 0;
        while (m_p != m_end && *m_p >= '0' && *m_p <= '9') {
            ++m_p;
            ++count;
        }
        return count;
    }

    void skipSpace()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    bool take(char c)
    {
        if (m_p == m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }

    const char *m_p;
    const char *m_end;
};

// An entry's total must fit the day: a figure beyond it, or below 0, no clock could have measured.
bool fitsInDay(const AppUsageEntry &entry, double dayLength)
{
    return entry.totalSeconds >= 0 && entry.totalSeconds <= dayLength;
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
    AtomicFile::makeFolder(m_directory);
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

std::optional<QList<AppUsageEntry>> UsageStore::quickDecode(const QByteArray &data)
{
    return QuickUsageParser(data).parse();
}

std::optional<QList<AppUsageEntry>> UsageStore::decode(const QByteArray &data, QString *error)
{
    if (auto entries = quickDecode(data))
        return entries;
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
    auto entries = decode(file.readAll(), &error);
    if (!entries) {
        m_replaceableDays.remove(day);
        loadError(error);
        return {};
    }
    // The charts, the day's tokens and the report to the phone all start from these figures.
    const double length = *secondsIn(day);
    bool whole = true;
    for (qsizetype i = 0, index = 0; i < entries->size(); ++index) {
        const AppUsageEntry &entry = entries->at(i);
        if (fitsInDay(entry, length)) {
            ++i;
            continue;
        }
        whole = false;
        if (const QString reported = day + u'/' + QString::number(index); !m_reportedEntries.contains(reported)) {
            m_reportedEntries.insert(reported);
            loadError(QStringLiteral("%1: dropped entry %2 (%3, %4 s): the day holds 0 to %5 s")
                          .arg(fileName(day))
                          .arg(index)
                          .arg(entry.bundleId, QString::number(entry.totalSeconds, 'g', 6))
                          .arg(length));
        }
        entries->removeAt(i);
    }
    if (whole)
        m_replaceableDays.insert(day);
    else
        m_replaceableDays.remove(day);
    return *entries;
}

std::optional<double> UsageStore::secondsIn(const QString &day)
{
    const std::optional<QDate> date = DayKey::parse(day);
    if (!date)
        return std::nullopt;
    return static_cast<double>(date->startOfDay().secsTo(date->addDays(1).startOfDay()));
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

void UsageStore::removeStaleTemporaries() const
{
    AtomicFile::removeStaleTemporaries(m_directory, [](const QString &finalName) {
        static const QString prefix = QStringLiteral("usage_");
        static const QString suffix = QStringLiteral(".json");
        return finalName.startsWith(prefix) && finalName.endsWith(suffix)
            && DayKey::parse(finalName.mid(prefix.size(), finalName.size() - prefix.size() - suffix.size()));
    });
}

bool UsageStore::keepUnreadableFileAside(const QString &day, QString *error)
{
    const QString path = fileName(day);
    QFile file(path);
    if (!file.exists())
        return true;
    if (file.open(QIODevice::ReadOnly)) {
        const auto entries = decode(file.readAll());
        const double length = *secondsIn(day);
        if (entries && std::all_of(entries->cbegin(), entries->cend(), [length](const AppUsageEntry &entry) {
                return fitsInDay(entry, length);
            }))
            return true;
    }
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
