#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonValue>
#include <QObject>
#include <QSet>
#include <QVariant>

#include <optional>
#include <type_traits>

#include "platform/Scheduler.h"

// Small typed state kept across runs: integers, doubles, booleans, texts, data, dates, arrays and
// maps (nested freely), in one JSON file whose every value carries its type, so an integer comes back
// an integer and the text "5" comes back a text. A change is seen by readers at once and reaches the
// disk in a whole, atomic rewrite on the next turn of the event loop, together with every other change
// of the same turn; sync() writes at once, and so does the destructor. A file that cannot be decoded
// is moved aside and the defaults start empty; a single value in it that cannot be decoded stays in the
// file as it is until that key is set or removed.
//
// Every typed reader goes through load(): a value that is there but of no use to its reader is said
// once in the log, with the key, what was found and what the reader keeps instead.
class UserDefaults final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UserDefaults)

public:
    // The standard defaults of this user: $XDG_CONFIG_HOME/TamsoMac/defaults.json.
    static UserDefaults *standard();
    static QString standardFilePath();

    UserDefaults();
    explicit UserDefaults(const QString &filePath, QObject *parent = nullptr);
    ~UserDefaults() override;

    QString filePath() const { return m_filePath; }

    bool contains(const QString &key) const;
    // The stored value, or an invalid QVariant. Integers are qlonglong, maps QVariantMap, arrays
    // QVariantList, data QByteArray, dates QDateTime (UTC).
    QVariant value(const QString &key) const;

    // Stores a value; an invalid QVariant removes the key. Values of other types are refused.
    void set(const QString &key, const QVariant &value);
    void remove(const QString &key);

    // Whether the file holds a value for the key that this version cannot decode (contains() is false).
    bool holdsUnreadable(const QString &key) const { return m_unreadable.contains(key); }
    // The value as the file holds it (its tagged JSON), readable or not; empty when there is none.
    QByteArray storedForm(const QString &key) const;
    // Keeps the stored value of the key in a file of its own beside the defaults file,
    // "<key>.corrupt-<time>" (data as its bytes, any other value in its stored form), and removes the
    // key. The path kept, or empty with *error set (the value then stays).
    QString keepAside(const QString &key, QString *error = nullptr);

    // Reads a stored value that a crash, another version or a hand may have damaged. `read` turns the
    // stored value into what the caller uses, or gives none when it cannot. A value that is there but
    // refused, or that the file holds in a form this version cannot decode, is said once in the log
    // ("TamsoMac: Refused stored <key> (<what was found>); kept <keptInstead>"); `keptInstead` is a text,
    // or a function giving one that is called only then. None when the key is absent or refused.
    template<typename T, typename Read, typename Kept>
    std::optional<T> load(const QString &key, Read read, const Kept &keptInstead) const
    {
        const QVariant stored = m_values.value(key);
        if (stored.isValid()) {
            if (std::optional<T> value = read(stored))
                return value;
        } else if (!m_unreadable.contains(key)) {
            return std::nullopt;
        }
        if (m_reported.contains(key))
            return std::nullopt;
        // What was found is described before the caller's function may replace it.
        const QString found = describeStored(key);
        if constexpr (std::is_invocable_v<const Kept &>)
            reportRefused(key, found, keptInstead());
        else
            reportRefused(key, found, QString(keptInstead));
        return std::nullopt;
    }

    // Readers with the usual defaults when the key is absent or holds another kind of value (refused).
    qint64 integer(const QString &key, qint64 fallback = 0) const;
    double doubleValue(const QString &key, double fallback = 0.0) const;
    bool boolValue(const QString &key, bool fallback = false) const;
    // The readers below give none when the key is absent or refused; `keptInstead` names for the log
    // what the caller uses then.
    std::optional<QString> string(const QString &key, const QString &keptInstead = defaultKept()) const;
    std::optional<QByteArray> data(const QString &key, const QString &keptInstead = defaultKept()) const;
    std::optional<QDateTime> date(const QString &key, const QString &keptInstead = defaultKept()) const;
    std::optional<QVariantList> array(const QString &key, const QString &keptInstead = defaultKept()) const;
    std::optional<QStringList> stringArray(const QString &key, const QString &keptInstead = defaultKept()) const;
    std::optional<QVariantMap> map(const QString &key, const QString &keptInstead = defaultKept()) const;

    // The conversions of the readers above: none for a value of another kind, or out of range.
    static std::optional<qint64> toInteger(const QVariant &value);
    static std::optional<double> toDouble(const QVariant &value);
    static std::optional<bool> toBool(const QVariant &value);
    static std::optional<QString> toText(const QVariant &value);
    static std::optional<QByteArray> toData(const QVariant &value);
    static std::optional<QStringList> toStringList(const QVariant &value);

    static bool isStorable(const QVariant &value);

    // Writes the changes not yet on disk now (an orderly end of the process calls it).
    void sync();
    // Deletes what writes of this file left behind when the process was killed midway: the temporary
    // files next to it that have not been touched for a minute.
    void removeStaleTemporaries();

signals:
    void changed(const QString &key);

private:
    static QString defaultKept() { return QStringLiteral("the default"); }
    QString describeStored(const QString &key) const;
    void reportRefused(const QString &key, const QString &found, const QString &keptInstead) const;
    void forget(const QString &key);

    void load();
    bool save();
    void scheduleSave();

    QString m_filePath;
    QHash<QString, QVariant> m_values;
    // Values the file holds in a form this version cannot decode, kept as they stand.
    QHash<QString, QJsonValue> m_unreadable;
    // Keys whose refused value has been said in the log (until the key changes).
    mutable QSet<QString> m_reported;
    bool m_dirty = false;
    ScheduledTask m_pendingSave;
};
