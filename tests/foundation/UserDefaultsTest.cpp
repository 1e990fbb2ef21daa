#include <QDir>
#include <QFile>

#include "TestEnvironment.h"
#include "platform/AtomicFile.h"
#include "platform/UserDefaults.h"

class UserDefaultsTest : public TamsoTest
{
protected:
    QString path() const { return UserDefaults::standardFilePath(); }
};

TEST_F(UserDefaultsTest, TypedValuesSurviveARestart)
{
    struct Case
    {
        const char *name;
        QVariant value;
        QMetaType::Type type;
    };
    QVariantMap nested;
    nested.insert(QStringLiteral("count"), 3);
    nested.insert(QStringLiteral("inner"), QVariantMap {{QStringLiteral("flag"), true}});
    nested.insert(QStringLiteral("list"), QVariantList {1, QStringLiteral("1"), 1.5});
    const Case cases[] = {
        {"integer stays integer", QVariant::fromValue<qint64>(5), QMetaType::LongLong},
        {"int widens to integer", QVariant(7), QMetaType::LongLong},
        {"largest integer exact", QVariant::fromValue(std::numeric_limits<qint64>::max()), QMetaType::LongLong},
        {"text five stays text", QVariant(QStringLiteral("5")), QMetaType::QString},
        {"whole double stays double", QVariant(5.0), QMetaType::Double},
        {"fractional double", QVariant(0.1), QMetaType::Double},
        {"bool", QVariant(true), QMetaType::Bool},
        {"data with zero bytes", QVariant(QByteArray("\0\x01\xff", 3)), QMetaType::QByteArray},
        {"date with milliseconds", QVariant(QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC)),
         QMetaType::QDateTime},
        {"string list becomes array", QVariant(QStringList {QStringLiteral("a"), QStringLiteral("b")}),
         QMetaType::QVariantList},
        {"empty array", QVariant(QVariantList {}), QMetaType::QVariantList},
        {"nested map", QVariant(nested), QMetaType::QVariantMap},
        {"empty text", QVariant(QString(QLatin1String(""))), QMetaType::QString},
    };
    {
        UserDefaults defaults(path());
        for (const Case &c : cases)
            defaults.set(QString::fromLatin1(c.name), c.value);
    }
    UserDefaults reopened(path());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant stored = reopened.value(QString::fromLatin1(c.name));
        EXPECT_EQ(stored.typeId(), c.type);
        QVariant expected = c.value;
        if (c.type == QMetaType::LongLong)
            expected = QVariant::fromValue(c.value.toLongLong());
        if (c.value.typeId() == QMetaType::QStringList)
            expected = QVariantList {QStringLiteral("a"), QStringLiteral("b")};
        if (c.type == QMetaType::QVariantMap) {
            // Inner ints come back as 64-bit integers; compare through their text form.
            EXPECT_EQ(stored.toMap().value(QStringLiteral("count")).typeId(), QMetaType::LongLong);
            EXPECT_EQ(stored.toMap().value(QStringLiteral("list")).toList().at(1).typeId(), QMetaType::QString);
            EXPECT_EQ(stored.toMap().value(QStringLiteral("list")).toList().at(2).toDouble(), 1.5);
            EXPECT_TRUE(stored.toMap().value(QStringLiteral("inner")).toMap().value(QStringLiteral("flag")).toBool());
            continue;
        }
        EXPECT_EQ(stored, expected);
    }
}

TEST_F(UserDefaultsTest, ReadersFollowTheStoredKind)
{
    UserDefaults defaults(path());
    defaults.set(QStringLiteral("n"), 5);
    defaults.set(QStringLiteral("s"), QStringLiteral("5"));
    defaults.set(QStringLiteral("word"), QStringLiteral("five"));
    EXPECT_EQ(defaults.integer(QStringLiteral("n")), 5);
    EXPECT_EQ(defaults.integer(QStringLiteral("s")), 5);
    EXPECT_EQ(defaults.integer(QStringLiteral("word"), -1), -1);
    EXPECT_EQ(defaults.integer(QStringLiteral("absent")), 0);
    EXPECT_FALSE(defaults.boolValue(QStringLiteral("absent")));
    EXPECT_TRUE(defaults.boolValue(QStringLiteral("absent"), true));
    EXPECT_FALSE(defaults.string(QStringLiteral("absent")).has_value());
    EXPECT_FALSE(defaults.date(QStringLiteral("n")).has_value());
    EXPECT_FALSE(defaults.contains(QStringLiteral("absent")));
}

TEST_F(UserDefaultsTest, RemoveAndChangeSignal)
{
    UserDefaults defaults(path());
    QStringList changes;
    QObject::connect(&defaults, &UserDefaults::changed, &defaults, [&](const QString &key) { changes << key; });
    defaults.set(QStringLiteral("a"), 1);
    defaults.remove(QStringLiteral("a"));
    defaults.remove(QStringLiteral("a"));
    EXPECT_EQ(changes, (QStringList {QStringLiteral("a"), QStringLiteral("a")}));
    EXPECT_FALSE(UserDefaults(path()).contains(QStringLiteral("a")));
}

TEST_F(UserDefaultsTest, CorruptFileGivesEmptyDefaultsAndIsKeptAside)
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"a\": {\"int\": 1}, broken");
    file.close();

    UserDefaults defaults(path());
    EXPECT_FALSE(defaults.contains(QStringLiteral("a")));
    const QStringList aside = QDir(QFileInfo(path()).absolutePath())
                                  .entryList({QStringLiteral("defaults.json.corrupt-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(path()).absolutePath() + QLatin1Char('/') + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("{\"a\": {\"int\": 1}, broken"));

    // A new value goes to a fresh file; the kept one stays as it was.
    defaults.set(QStringLiteral("b"), 2);
    scheduler().runPending();
    EXPECT_EQ(UserDefaults(path()).integer(QStringLiteral("b")), 2);
    EXPECT_TRUE(kept.exists());
}

TEST_F(UserDefaultsTest, CrashBeforeRenameLeavesTheOldFileIntact)
{
    UserDefaults defaults(path());
    defaults.set(QStringLiteral("balance"), 100);
    scheduler().runPending();
    AtomicFile::setFailBeforeCommitForTesting(true);
    defaults.set(QStringLiteral("balance"), 50);
    scheduler().runPending();
    AtomicFile::setFailBeforeCommitForTesting(false);

    EXPECT_EQ(defaults.integer(QStringLiteral("balance")), 50); // memory keeps the new value
    EXPECT_EQ(UserDefaults(path()).integer(QStringLiteral("balance")), 100);
    EXPECT_EQ(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files), QStringList {QStringLiteral("defaults.json")});
}

TEST_F(UserDefaultsTest, StandardInstanceLivesUnderTheConfigFolder)
{
    UserDefaults::standard()->set(QStringLiteral("showMenuBarIcon"), false);
    scheduler().runPending();
    EXPECT_TRUE(QFile::exists(configHome() + QStringLiteral("/TamsoMac/defaults.json")));
    EXPECT_EQ(UserDefaults::standard(), UserDefaults::standard());
}

TEST_F(UserDefaultsTest, TheChangesOfOneTurnAreWrittenOnceAndNoneIsLostAtTheEnd)
{
    QStringList writes;
    AtomicFile::setCommitObserverForTesting([&writes](const QString &written) { writes.append(written); });
    {
        UserDefaults defaults(path());
        defaults.set(QStringLiteral("a"), 1);
        defaults.set(QStringLiteral("b"), 2);
        defaults.remove(QStringLiteral("a"));
        defaults.set(QStringLiteral("c"), 3);
        EXPECT_EQ(defaults.integer(QStringLiteral("c")), 3) << "readers see a change at once";
        scheduler().runPending();
        EXPECT_EQ(writes, QStringList {path()});
        UserDefaults reopened(path());
        EXPECT_FALSE(reopened.contains(QStringLiteral("a")));
        EXPECT_EQ(reopened.integer(QStringLiteral("b")), 2);
        EXPECT_EQ(reopened.integer(QStringLiteral("c")), 3);

        scheduler().runPending();
        EXPECT_EQ(writes.size(), 1) << "nothing changed, nothing written";

        // The end of the process comes before the next turn.
        defaults.set(QStringLiteral("d"), 4);
    }
    EXPECT_EQ(writes.size(), 2);
    EXPECT_EQ(UserDefaults(path()).integer(QStringLiteral("d")), 4);
}
