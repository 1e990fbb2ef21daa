#include <QDir>
#include <QFile>

#include "ScopedTimeZone.h"
#include "TamsoMac/Core/ScreenTimeTracker.h"
#include "TamsoMac/Core/UsageStore.h"
#include "TestEnvironment.h"
#include "platform/AtomicFile.h"

namespace {

const QString kDay = QStringLiteral("2026-12-14");

AppUsageEntry entry(const char *bundleId, const char *appName, double seconds, const QString &day = kDay)
{
    return {QString::fromUtf8(bundleId), QString::fromUtf8(appName), seconds, day};
}

} // namespace

class UsageStoreTest : public TamsoTest
{
protected:
    QString dayFile(const QString &day = kDay) const
    {
        return dataHome() + QStringLiteral("/TamsoMac/UsageData/usage_") + day + QStringLiteral(".json");
    }

    void writeRaw(const QByteArray &data, const QString &day = kDay) const
    {
        QFile file(dayFile(day));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    QByteArray readRaw(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList asideFiles() const
    {
        return QDir(dataHome() + QStringLiteral("/TamsoMac/UsageData"))
            .entryList({QStringLiteral("*.corrupt-*")}, QDir::Files);
    }
};

TEST_F(UsageStoreTest, EntriesSurviveTheirDayFileExactlyAsWritten)
{
    UsageStore store;
    EXPECT_EQ(store.directory(), dataHome() + QStringLiteral("/TamsoMac/UsageData"));
    EXPECT_TRUE(QDir(store.directory()).exists());

    const QList<AppUsageEntry> entries {
        entry("ru.keepcoder.Telegram", "Telegram", 125.5),
        entry("web:vk.com", "vk.com", 30),
        entry("ru.keepcoder.Telegram", "Telegram \"Desktop\"\n\\ \x01 Тест 📱", 1e-3),
        entry("com.example.Odd", "", 0, QStringLiteral("2026-12-13")),
    };
    store.save(entries, kDay);
    EXPECT_EQ(store.load(kDay), entries);
    EXPECT_EQ(UsageStore().load(kDay), entries);

    store.save({entries.at(1)}, kDay);
    EXPECT_EQ(readRaw(dayFile()),
              QByteArray(R"([{"bundleId":"web:vk.com","appName":"vk.com","totalSeconds":30,"dateString":"2026-12-14"}])"));

    store.save({}, kDay);
    EXPECT_EQ(readRaw(dayFile()), QByteArray("[]"));
    EXPECT_TRUE(store.load(kDay).isEmpty());
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(UsageStoreTest, AMissingDayIsEmptyAndSilent)
{
    UsageStore store;
    EXPECT_TRUE(store.load(QStringLiteral("2020-01-01")).isEmpty());
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(UsageStoreTest, AnUnreadableDayLoadsEmptyAndIsKeptAsideBeforeTheFirstSave)
{
    struct Case
    {
        const char *name;
        QByteArray content;
        const char *loadError;
        bool loadFirst;
    };
    const Case cases[] = {
        {"not JSON", "[{\"bundleId\":", "[UsageStore] Load error: unterminated object at offset 13", true},
        {"an object instead of a list", R"({"bundleId":"a"})",
         "[UsageStore] Load error: the file does not hold a list of entries", true},
        {"an entry without its day", R"([{"bundleId":"a","appName":"A","totalSeconds":1}])",
         "[UsageStore] Load error: entry 0 lacks a key or holds one of the wrong type", true},
        {"seconds as text", R"([{"bundleId":"a","appName":"A","totalSeconds":"1","dateString":"2026-12-14"}])",
         "[UsageStore] Load error: entry 0 lacks a key or holds one of the wrong type", true},
        {"a store that saves without loading first", "garbage", nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dataHome() + QStringLiteral("/TamsoMac/UsageData")).removeRecursively();
        UsageStore store;
        writeRaw(c.content);
        if (c.loadFirst) {
            EXPECT_TRUE(store.load(kDay).isEmpty());
            EXPECT_TRUE(logged(QString::fromUtf8(c.loadError))) << logLines().join(u'\n').toStdString();
            EXPECT_EQ(readRaw(dayFile()), c.content) << "loading alone changes nothing";
        }

        const QList<AppUsageEntry> today {entry("com.hnc.Discord", "Discord", 5)};
        store.save(today, kDay);
        const QStringList aside = asideFiles();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(aside.first(), QStringLiteral("usage_2026-12-14.json.corrupt-")
                      + clock().now().toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
        EXPECT_EQ(readRaw(store.directory() + u'/' + aside.first()), c.content);
        EXPECT_TRUE(logged(QStringLiteral("[UsageStore] Kept the unreadable file as ") + store.directory() + u'/'
                           + aside.first()));
        EXPECT_EQ(store.load(kDay), today);

        store.save(today, kDay);
        EXPECT_EQ(asideFiles().size(), 1) << "a sound file is replaced, not kept";
    }
}

TEST_F(UsageStoreTest, ImpossibleFiguresAreDroppedWithALineAndTheRestOfTheDayKept)
{
    const QByteArray content = R"([{"bundleId":"a","appName":"A","totalSeconds":120,"dateString":"2026-12-14"},)"
                               R"({"bundleId":"huge","appName":"H","totalSeconds":1e308,"dateString":"2026-12-14"},)"
                               R"({"bundleId":"back","appName":"B","totalSeconds":-86400,"dateString":"2026-12-14"},)"
                               R"({"bundleId":"whole","appName":"W","totalSeconds":86400,"dateString":"2026-12-14"},)"
                               R"({"bundleId":"over","appName":"O","totalSeconds":86400.5,"dateString":"2026-12-14"}])";
    UsageStore store;
    writeRaw(content);
    const QList<AppUsageEntry> expected {entry("a", "A", 120), entry("whole", "W", 86400)};
    EXPECT_EQ(store.load(kDay), expected);
    const QString prefix = QStringLiteral("[UsageStore] Load error: ") + dayFile() + QStringLiteral(": dropped entry ");
    const QString rule = QStringLiteral(" s): the day holds 0 to 86400 s");
    EXPECT_EQ(logLines(),
              (QStringList {prefix + QStringLiteral("1 (huge, 1e+308") + rule,
                            prefix + QStringLiteral("2 (back, -86400") + rule,
                            prefix + QStringLiteral("4 (over, 86400.5") + rule}));

    EXPECT_EQ(store.load(kDay), expected);
    EXPECT_EQ(logLines().size(), 3) << "a day read again says it once";

    // What the next save replaces is kept as it was.
    store.save(expected, kDay);
    const QStringList aside = asideFiles();
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readRaw(store.directory() + u'/' + aside.first()), content);
    EXPECT_EQ(UsageStore().load(kDay), expected);
}

TEST_F(UsageStoreTest, ADayHoldsAsManySecondsAsItsClocksRan)
{
    ScopedTimeZone zone("Europe/Berlin");
    struct Case
    {
        const char *name;
        QString day;
        double length;
    };
    const Case cases[] = {
        {"an ordinary day", QStringLiteral("2026-12-14"), 86400},
        {"the clocks go back", QStringLiteral("2026-10-25"), 90000},
        {"the clocks go forward", QStringLiteral("2026-03-29"), 82800},
    };
    UsageStore store;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UsageStore::secondsIn(c.day), c.length);
        const QList<AppUsageEntry> fits {entry("whole", "W", c.length, c.day)};
        store.save(fits + QList<AppUsageEntry> {entry("beyond", "B", c.length + 1, c.day)}, c.day);
        EXPECT_EQ(store.load(c.day), fits);
    }
    EXPECT_FALSE(UsageStore::secondsIn(QStringLiteral("not a day")));
}

TEST_F(UsageStoreTest, ASoundDayFileIsReplacedWithoutKeepingACopy)
{
    UsageStore().save({entry("a", "A", 1)}, kDay);
    UsageStore fresh;
    fresh.save({entry("b", "B", 2)}, kDay);
    EXPECT_EQ(fresh.load(kDay), QList<AppUsageEntry> {entry("b", "B", 2)});
    EXPECT_TRUE(asideFiles().isEmpty());
}

TEST_F(UsageStoreTest, AFailedSaveLeavesThePreviousFileAndTheNextSaveWrites)
{
    UsageStore store;
    const QList<AppUsageEntry> before {entry("a", "A", 1)};
    const QList<AppUsageEntry> after {entry("a", "A", 31), entry("web:ok.ru", "ok.ru", 4)};
    store.save(before, kDay);

    AtomicFile::setFailBeforeCommitForTesting(true);
    store.save(after, kDay);
    EXPECT_TRUE(logged(QStringLiteral("[UsageStore] Save error: interrupted before commit")));
    EXPECT_EQ(store.load(kDay), before);

    AtomicFile::setFailBeforeCommitForTesting(false);
    store.save(after, kDay);
    EXPECT_EQ(store.load(kDay), after);

    store.save({entry("a", "A", std::numeric_limits<double>::infinity())}, kDay);
    EXPECT_TRUE(logged(QStringLiteral("[UsageStore] Save error: entry 0 has a total that is not a finite number")));
    EXPECT_EQ(store.load(kDay), after);
}

TEST_F(UsageStoreTest, OnlyDayKeysNameFiles)
{
    UsageStore store;
    store.save({entry("a", "A", 1)}, QStringLiteral("../../escape"));
    EXPECT_TRUE(logged(QStringLiteral("[UsageStore] Save error: not a day key: ../../escape")));
    EXPECT_FALSE(QFile::exists(dataHome() + QStringLiteral("/escape.json")));
    EXPECT_TRUE(store.load(QStringLiteral("2026-14-01")).isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("[UsageStore] Load error: not a day key: 2026-14-01")));
}

TEST_F(UsageStoreTest, DayFilesAreNamedByLocalGregorianDayWhateverTheLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
    clock().setNow(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 30)));
    UsageStore store;
    store.save({entry("a", "A", 1, ScreenTimeTracker::dateString(0))}, ScreenTimeTracker::dateString(0));
    QLocale::setDefault(saved);
    EXPECT_TRUE(QFile::exists(dayFile(QStringLiteral("2026-12-14"))));
    EXPECT_EQ(ScreenTimeTracker::dateString(1), QStringLiteral("2026-12-13"));
    EXPECT_EQ(ScreenTimeTracker::dateString(-1), QStringLiteral("2026-12-15"));
}
