#include "platform/UserDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/SharedInstances.h"

namespace {

// Each stored value is a one-key object naming its type: {"int": 5}, {"string": "5"}, ...
const QString kInt = QStringLiteral("int");
const QString kDouble = QStringLiteral("double");
const QString kBool = QStringLiteral("bool");
const QString kString = QStringLiteral("string");
const QString kData = QStringLiteral("data");
const QString kDate = QStringLiteral("date"); // milliseconds since 1970, UTC
const QString kArray = QStringLiteral("array");
const QString kMap = QStringLiteral("map");

QVariant normalized(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
        return QVariant::fromValue(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QVariant::fromValue(static_cast<qint64>(value.toULongLong()));
    case QMetaType::Float:
        return QVariant::fromValue(value.toDouble());
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString &s : value.toStringList())
            list.append(s);
        return list;
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant &v : value.toList())
            list.append(normalized(v));
        return list;
    }
    case QMetaType::QVariantMap: {
        QVariantMap map;
        const QVariantMap in = value.toMap();
        for (auto it = in.begin(); it != in.end(); ++it)
            map.insert(it.key(), normalized(it.value()));
        return map;
    }
    case QMetaType::QDateTime:
        return value.toDateTime().toUTC();
    default:
        return value;
    }
}

std::optional<QJsonObject> encode(const QVariant &value)
{
    QJsonObject tagged;
    switch (value.typeId()) {
    case QMetaType::LongLong:
        tagged.insert(kInt, value.toLongLong());
        break;
    case QMetaType::Double:
        tagged.insert(kDouble, value.toDouble());
        break;
    case QMetaType::Bool:
        tagged.insert(kBool, value.toBool());
        break;
    case QMetaType::QString:
        tagged.insert(kString, value.toString());
        break;
    case QMetaType::QByteArray:
        tagged.insert(kData, QString::fromLatin1(value.toByteArray().toBase64()));
        break;
    case QMetaType::QDateTime:
        tagged.insert(kDate, value.toDateTime().toMSecsSinceEpoch());
        break;
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant &v : value.toList()) {
            const auto item = encode(v);
            if (!item)
                return std::nullopt;
            array.append(*item);
        }
        tagged.insert(kArray, array);
        break;
    }
    case QMetaType::QVariantMap: {
        QJsonObject map;
        const QVariantMap in = value.toMap();
        for (auto it = in.begin(); it != in.end(); ++it) {
            const auto item = encode(it.value());
            if (!item)
                return std::nullopt;
            map.insert(it.key(), *item);
        }
        tagged.insert(kMap, map);
        break;
    }
    default:
        return std::nullopt;
    }
    return tagged;
}

std::optional<QVariant> decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject tagged = json.toObject();
    if (tagged.size() != 1)
        return std::nullopt;
    const QString tag = tagged.begin().key();
    const QJsonValue v = tagged.begin().value();
    if (tag == kInt && v.isDouble())
        return QVariant::fromValue(v.toInteger());
    if (tag == kDouble && v.isDouble())
        return QVariant::fromValue(v.toDouble());
    if (tag == kBool && v.isBool())
        return QVariant::fromValue(v.toBool());
    if (tag == kString && v.isString())
        return QVariant::fromValue(v.toString());
    if (tag == kData && v.isString())
        return QVariant::fromValue(QByteArray::fromBase64(v.toString().toLatin1()));
    if (tag == kDate && v.isDouble())
        return QVariant::fromValue(QDateTime::fromMSecsSinceEpoch(v.toInteger(), Qt::UTC));
    if (tag == kArray && v.isArray()) {
        QVariantList list;
        for (const QJsonValue &item : v.toArray()) {
            const auto decoded = decode(item);
            if (!decoded)
                return std::nullopt;
            list.append(*decoded);
        }
        return QVariant::fromValue(list);
    }
    if (tag == kMap && v.isObject()) {
        QVariantMap map;
        const QJsonObject in = v.toObject();
        for (auto it = in.begin(); it != in.end(); ++it) {
            const auto decoded = decode(it.value());
            if (!decoded)
                return std::nullopt;
            map.insert(it.key(), *decoded);
        }
        return QVariant::fromValue(map);
    }
    return std::nullopt;
}

} // namespace

UserDefaults *UserDefaults::standard()
{
    return SharedInstances::get<UserDefaults>();
}

QString UserDefaults::standardFilePath()
{
    return Paths::config() + QStringLiteral("/TamsoMac/defaults.json");
}

UserDefaults::UserDefaults()
    : UserDefaults(standardFilePath())
{
}

UserDefaults::UserDefaults(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_filePath(filePath)
{
    load();
}

UserDefaults::~UserDefaults()
{
    sync();
}

bool UserDefaults::contains(const QString &key) const
{
    return m_values.contains(key);
}

QVariant UserDefaults::value(const QString &key) const
{
    return m_values.value(key);
}

bool UserDefaults::isStorable(const QVariant &value)
{
    return encode(normalized(value)).has_value();
}

void UserDefaults::set(const QString &key, const QVariant &value)
{
    if (!value.isValid()) {
        remove(key);
        return;
    }
    const QVariant stored = normalized(value);
    if (!encode(stored)) {
        qWarning("UserDefaults: refused a value of type %s for %s", value.typeName(), qPrintable(key));
        return;
    }
    m_values.insert(key, stored);
    forget(key);
    scheduleSave();
    emit changed(key);
}

void UserDefaults::remove(const QString &key)
{
    const bool held = m_unreadable.contains(key);
    forget(key);
    if (!m_values.remove(key) && !held)
        return;
    scheduleSave();
    emit changed(key);
}

std::optional<qint64> UserDefaults::toInteger(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return v.toLongLong();
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (d >= -9.2e18 && d <= 9.2e18)
            return static_cast<qint64>(d);
        return std::nullopt;
    }
    case QMetaType::QString: {
        bool ok = false;
        const qint64 parsed = v.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(parsed) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<double> UserDefaults::toDouble(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return v.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        const double parsed = v.toString().trimmed().toDouble(&ok);
        return ok ? std::optional<double>(parsed) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<bool> UserDefaults::toBool(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::LongLong:
    case QMetaType::Double:
        return v.toDouble() != 0.0;
    case QMetaType::QString: {
        const QString s = v.toString().trimmed().toLower();
        if (s == QLatin1String("yes") || s == QLatin1String("true") || s == QLatin1String("1"))
            return true;
        if (s == QLatin1String("no") || s == QLatin1String("false") || s == QLatin1String("0"))
            return false;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<QString> UserDefaults::toText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 17);
    default:
        return std::nullopt;
    }
}

std::optional<QByteArray> UserDefaults::toData(const QVariant &v)
{
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return std::nullopt;
}

std::optional<QStringList> UserDefaults::toStringList(const QVariant &v)
{
    if (v.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList strings;
    for (const QVariant &item : v.toList()) {
        if (item.typeId() != QMetaType::QString)
            return std::nullopt;
        strings.append(item.toString());
    }
    return strings;
}

qint64 UserDefaults::integer(const QString &key, qint64 fallback) const
{
    return load<qint64>(key, &toInteger, QString::number(fallback)).value_or(fallback);
}

double UserDefaults::doubleValue(const QString &key, double fallback) const
{
    return load<double>(key, &toDouble, QString::number(fallback)).value_or(fallback);
}

bool UserDefaults::boolValue(const QString &key, bool fallback) const
{
    return load<bool>(key, &toBool, fallback ? QStringLiteral("true") : QStringLiteral("false")).value_or(fallback);
}

std::optional<QString> UserDefaults::string(const QString &key, const QString &keptInstead) const
{
    return load<QString>(key, &toText, keptInstead);
}

std::optional<QByteArray> UserDefaults::data(const QString &key, const QString &keptInstead) const
{
    return load<QByteArray>(key, &toData, keptInstead);
}

std::optional<QDateTime> UserDefaults::date(const QString &key, const QString &keptInstead) const
{
    return load<QDateTime>(
        key,
        [](const QVariant &v) {
            return v.typeId() == QMetaType::QDateTime ? std::optional<QDateTime>(v.toDateTime()) : std::nullopt;
        },
        keptInstead);
}

std::optional<QVariantList> UserDefaults::array(const QString &key, const QString &keptInstead) const
{
    return load<QVariantList>(
        key,
        [](const QVariant &v) {
            return v.typeId() == QMetaType::QVariantList ? std::optional<QVariantList>(v.toList()) : std::nullopt;
        },
        keptInstead);
}

std::optional<QStringList> UserDefaults::stringArray(const QString &key, const QString &keptInstead) const
{
    return load<QStringList>(key, &toStringList, keptInstead);
}

std::optional<QVariantMap> UserDefaults::map(const QString &key, const QString &keptInstead) const
{
    return load<QVariantMap>(
        key,
        [](const QVariant &v) {
            return v.typeId() == QMetaType::QVariantMap ? std::optional<QVariantMap>(v.toMap()) : std::nullopt;
        },
        keptInstead);
}

QString UserDefaults::describeStored(const QString &key) const
{
    if (!m_values.contains(key))
        return QStringLiteral("a value this version cannot read");
    const QVariant v = m_values.value(key);
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return QStringLiteral("the integer %1").arg(v.toLongLong());
    case QMetaType::Double:
        return QStringLiteral("the number %1").arg(QString::number(v.toDouble(), 'g', 6));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("the truth value true") : QStringLiteral("the truth value false");
    case QMetaType::QString: {
        // Enough to recognise the text; the rest stays in the file.
        constexpr qsizetype kShown = 40;
        const QString text = v.toString();
        return QStringLiteral("the text \"%1\"").arg(text.size() > kShown ? text.left(kShown) + u'\u2026' : text);
    }
    case QMetaType::QByteArray:
        return QStringLiteral("data of %1 bytes").arg(v.toByteArray().size());
    case QMetaType::QDateTime:
        return QStringLiteral("the date %1").arg(v.toDateTime().toString(Qt::ISODate));
    case QMetaType::QVariantList:
        return QStringLiteral("a list of %1 items").arg(v.toList().size());
    case QMetaType::QVariantMap:
        return QStringLiteral("a map of %1 entries").arg(v.toMap().size());
    default:
        return QStringLiteral("a value of another kind");
    }
}

void UserDefaults::reportRefused(const QString &key, const QString &found, const QString &keptInstead) const
{
    m_reported.insert(key);
    Log::system(QStringLiteral("TamsoMac: Refused stored %1 (%2); kept %3").arg(key, found, keptInstead));
}

void UserDefaults::forget(const QString &key)
{
    m_unreadable.remove(key);
    m_reported.remove(key);
}

QByteArray UserDefaults::storedForm(const QString &key) const
{
    if (const auto raw = m_unreadable.find(key); raw != m_unreadable.end())
        return QJsonDocument(QJsonArray {*raw}).toJson(QJsonDocument::Compact).sliced(1).chopped(1);
    if (!m_values.contains(key))
        return {};
    return QJsonDocument(*encode(m_values.value(key))).toJson(QJsonDocument::Compact);
}

QString UserDefaults::keepAside(const QString &key, QString *error)
{
    const std::optional<QByteArray> data = m_values.contains(key) ? toData(m_values.value(key)) : std::nullopt;
    const QByteArray content = data ? *data : storedForm(key);
    const QString stem = QFileInfo(m_filePath).absolutePath() + u'/' + key + QStringLiteral(".corrupt-")
        + Clock::current().now().toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem;
    for (int n = 2; QFile::exists(aside); ++n)
        aside = stem + u'-' + QString::number(n);
    if (!AtomicFile::write(aside, content, error))
        return {};
    remove(key);
    return aside;
}

void UserDefaults::load()
{
    QFile file(m_filePath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        Log::console(QStringLiteral("[UserDefaults] Load error: ") + file.errorString());
        return;
    }
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        // Keep the unreadable file for the user to inspect; the next save must not overwrite it.
        const QString aside = m_filePath + QStringLiteral(".corrupt-")
            + Clock::current().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QFile::remove(aside);
        QFile::rename(m_filePath, aside);
        Log::console(QStringLiteral("[UserDefaults] Load error: unreadable file kept as ") + aside);
        return;
    }
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        // A value this version cannot decode stays as it is: its reader says so when it asks for it.
        if (const auto decoded = decode(it.value()))
            m_values.insert(it.key(), *decoded);
        else
            m_unreadable.insert(it.key(), it.value());
    }
}

void UserDefaults::scheduleSave()
{
    // One saveState() sets four values, each write re-encodes the whole file (the token ledger with
    // it): the changes of one turn go to the disk together.
    m_dirty = true;
    if (!m_pendingSave.isActive())
        m_pendingSave = Scheduler::current().post(this, [this] { sync(); });
}

void UserDefaults::sync()
{
    m_pendingSave.cancel();
    if (!m_dirty)
        return;
    // A failed write is tried again with the next change, and at the end at the latest.
    m_dirty = !save();
}

void UserDefaults::removeStaleTemporaries()
{
    const QFileInfo file(m_filePath);
    AtomicFile::removeStaleTemporaries(
        file.absolutePath(), [name = file.fileName()](const QString &finalName) { return finalName == name; });
}

bool UserDefaults::save()
{
    QJsonObject root;
    for (auto it = m_unreadable.cbegin(); it != m_unreadable.cend(); ++it)
        root.insert(it.key(), it.value());
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        root.insert(it.key(), *encode(it.value()));
    QString error;
    if (!AtomicFile::write(m_filePath, QJsonDocument(root).toJson(QJsonDocument::Compact), &error)) {
        Log::console(QStringLiteral("[UserDefaults] Save error: ") + error);
        return false;
    }
    return true;
}
