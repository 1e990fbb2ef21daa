#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QVariant>

#include <optional>

#include "platform/Scheduler.h"

// Small typed state kept across runs: integers, doubles, booleans, texts, data, dates, arrays and
// maps (nested freely), in one JSON file whose every value carries its type, so an integer comes back
// an integer and the text "5" comes back a text. A change is seen by readers at once and reaches the
// disk in a whole, atomic rewrite on the next turn of the event loop, together with every other change
// of the same turn; sync() writes at once, and so does the destructor. A file that cannot be decoded
// is moved aside and the defaults start empty.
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

    // Readers with the usual defaults when the key is absent or holds another kind of value.
    qint64 integer(const QString &key, qint64 fallback = 0) const;
    double doubleValue(const QString &key, double fallback = 0.0) const;
    bool boolValue(const QString &key, bool fallback = false) const;
    std::optional<QString> string(const QString &key) const;
    std::optional<QByteArray> data(const QString &key) const;
    std::optional<QDateTime> date(const QString &key) const;
    std::optional<QVariantList> array(const QString &key) const;
    std::optional<QStringList> stringArray(const QString &key) const;
    std::optional<QVariantMap> map(const QString &key) const;

    static bool isStorable(const QVariant &value);

    // Writes the changes not yet on disk now (an orderly end of the process calls it).
    void sync();
    // Deletes what writes of this file left behind when the process was killed midway: the temporary
    // files next to it that have not been touched for a minute.
    void removeStaleTemporaries();

signals:
    void changed(const QString &key);

private:
    void load();
    bool save();
    void scheduleSave();

    QString m_filePath;
    QHash<QString, QVariant> m_values;
    bool m_dirty = false;
    ScheduledTask m_pendingSave;
};
