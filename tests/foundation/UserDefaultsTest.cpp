#include <QDir>
#include <QFile>

#include <functional>
#include <memory>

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

TEST_F(UserDefaultsTest, AValueItsReaderRefusesIsSaidOnceWithWhatIsKept)
{
    using Read = std::function<void(const UserDefaults &, const QString &)>;
    struct Case
    {
        const char *name;
        QVariant stored;
        Read read;
        const char *said;
    };
    const Case cases[] = {
        {"a word as an integer", QStringLiteral("seven"),
         [](const UserDefaults &d, const QString &k) { EXPECT_EQ(d.integer(k, 7), 7); },
         R"((the text "seven"); kept 7)"},
        {"a number beyond any integer", 1e300,
         [](const UserDefaults &d, const QString &k) { EXPECT_EQ(d.integer(k), 0); }, "(the number 1e+300); kept 0"},
        {"a list as a truth value", QVariantList {1},
         [](const UserDefaults &d, const QString &k) { EXPECT_TRUE(d.boolValue(k, true)); },
         "(a list of 1 items); kept true"},
        {"texts holding a number", QVariantList {QStringLiteral("a"), 1},
         [](const UserDefaults &d, const QString &k) { EXPECT_FALSE(d.stringArray(k, QStringLiteral("none"))); },
         "(a list of 2 items); kept none"},
        {"a long text as a date", QString(50, u'x'),
         [](const UserDefaults &d, const QString &k) { EXPECT_FALSE(d.date(k)); },
         "(the text \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\u2026\"); kept the default"},
        {"a record that does not decode", QByteArray("{}"),
         [](const UserDefaults &d, const QString &k) {
             EXPECT_FALSE(d.load<int>(
                 k, [](const QVariant &) { return std::optional<int>(); },
                 [] { return QStringLiteral("a made-up default"); }));
         },
         "(data of 2 bytes); kept a made-up default"},
    };
    UserDefaults defaults(path());
    const QString key = QStringLiteral("k");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        defaults.set(key, c.stored);
        const qsizetype before = logLines().size();
        c.read(defaults, key);
        c.read(defaults, key);
        EXPECT_EQ(logLines().mid(before),
                  QStringList {QStringLiteral("TamsoMac: Refused stored k ") + QString::fromUtf8(c.said)});
    }

    // Absent, or of a kind its reader takes: nothing to say.
    const qsizetype before = logLines().size();
    defaults.set(key, QVariant::fromValue<qint64>(5));
    EXPECT_EQ(defaults.integer(key), 5);
    EXPECT_EQ(defaults.string(key), QStringLiteral("5"));
    EXPECT_EQ(defaults.integer(QStringLiteral("absent"), 3), 3);
    EXPECT_FALSE(defaults.data(QStringLiteral("absent")));
    EXPECT_EQ(logLines().size(), before);
}

TEST_F(UserDefaultsTest, AValueThisVersionCannotDecodeStaysInTheFileUntilReplaced)
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"a": {"int": 1}, "b": {"future": [1, 2]}, "c": {"data": 5}})");
    file.close();

    auto defaults = std::make_unique<UserDefaults>(path());
    EXPECT_EQ(defaults->integer(QStringLiteral("a")), 1);
    EXPECT_FALSE(defaults->contains(QStringLiteral("b")));
    EXPECT_TRUE(defaults->holdsUnreadable(QStringLiteral("b")));
    EXPECT_EQ(defaults->integer(QStringLiteral("b"), 4), 4);
    EXPECT_TRUE(logged(QStringLiteral("TamsoMac: Refused stored b (a value this version cannot read); kept 4")));
    EXPECT_EQ(defaults->storedForm(QStringLiteral("b")), QByteArray(R"({"future":[1,2]})"));

    // Another change rewrites the file; the value nobody could read goes on as it was.
    defaults->set(QStringLiteral("a"), 2);
    defaults->set(QStringLiteral("c"), 3);
    defaults.reset();
    UserDefaults reopened(path());
    EXPECT_EQ(reopened.integer(QStringLiteral("a")), 2);
    EXPECT_EQ(reopened.integer(QStringLiteral("c")), 3);
    EXPECT_EQ(reopened.storedForm(QStringLiteral("b")), QByteArray(R"({"future":[1,2]})"));
    reopened.remove(QStringLiteral("b"));
    EXPECT_FALSE(reopened.holdsUnreadable(QStringLiteral("b")));
    reopened.sync();
    EXPECT_FALSE(UserDefaults(path()).holdsUnreadable(QStringLiteral("b")));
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
