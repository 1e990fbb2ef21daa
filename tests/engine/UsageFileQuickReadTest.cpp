#include <QJsonArray>
#include <QJsonDocument>

#include "TamsoMac/Core/UsageStore.h"
#include "TestEnvironment.h"

using namespace Qt::StringLiterals;

namespace {

// What the general JSON parser makes of a file, entry by entry.
std::optional<QList<AppUsageEntry>> generalDecode(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<AppUsageEntry> entries;
    for (const QJsonValue &value : document.array()) {
        const auto entry = AppUsageEntry::fromJson(value.toObject());
        if (!entry)
            return std::nullopt;
        entries.append(*entry);
    }
    return entries;
}

} // namespace

class UsageFileQuickReadTest : public TamsoTest
{
};

TEST_F(UsageFileQuickReadTest, ReadsWhatTheGeneralParserReads)
{
    const QList<AppUsageEntry> written = {
        {u"ru.keepcoder.Telegram"_s, u"Telegram"_s, 1234.5, u"2026-03-10"_s},
        {u"web:youtube.com"_s, u"youtube.com"_s, 0.1, u"2026-03-10"_s},
        {u"org.example.Quotes"_s, u"\"Quoted\" \\ back\tslash\nline\u0001"_s, 7, u"2026-03-10"_s},
        {u"org.example.Unicode"_s, u"Телеграм \U0001F600 ü"_s, 1e-7, u"2026-03-10"_s},
        {u"org.example.Big"_s, u""_s, 12345678901234567890.0, u"2026-03-10"_s},
    };
    struct Case
    {
        const char *name;
        QByteArray data;
    };
    const Case cases[] = {
        {"as the store writes it", UsageStore::encode(written)},
        {"an empty day", "[]"},
        {"spaces, another key order and escapes the store never writes",
         " [ {\"totalSeconds\" : -0, \"dateString\":\"2026-03-10\",\r\n \"appName\":\"a\\/b \\u00fc \\ud83d\\ude00\","
         "\t\"bundleId\":\"x\"} ]\n"},
        {"number forms",
         "[{\"bundleId\":\"a\",\"appName\":\"a\",\"totalSeconds\":1.5E+3,\"dateString\":\"d\"},"
         "{\"bundleId\":\"b\",\"appName\":\"b\",\"totalSeconds\":0.25e-1,\"dateString\":\"d\"}]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto quick = UsageStore::quickDecode(c.data);
        ASSERT_TRUE(quick);
        EXPECT_EQ(quick, generalDecode(c.data));
    }
    EXPECT_EQ(UsageStore::quickDecode(UsageStore::encode(written)), written);
}

TEST_F(UsageFileQuickReadTest, LeavesAnythingElseToTheGeneralParser)
{
    const QByteArray entry = "\"bundleId\":\"a\",\"appName\":\"a\",\"dateString\":\"d\"";
    struct Case
    {
        const char *name;
        QByteArray data;
    };
    const Case cases[] = {
        {"an extra key", "[{" + entry + ",\"totalSeconds\":1,\"extra\":2}]"},
        {"a key twice", "[{" + entry + ",\"totalSeconds\":1,\"totalSeconds\":2}]"},
        {"a missing key", "[{" + entry + "}]"},
        {"a total as text", "[{" + entry + ",\"totalSeconds\":\"1\"}]"},
        {"a null total", "[{" + entry + ",\"totalSeconds\":null}]"},
        {"a leading zero", "[{" + entry + ",\"totalSeconds\":01}]"},
        {"a number too large", "[{" + entry + ",\"totalSeconds\":1e999}]"},
        {"a trailing comma", "[{" + entry + ",\"totalSeconds\":1},]"},
        {"a raw line break in a text",
         "[{\"bundleId\":\"a\nb\",\"appName\":\"a\",\"dateString\":\"d\",\"totalSeconds\":1}]"},
        {"a lone surrogate", "[{\"bundleId\":\"\\ud800\",\"appName\":\"a\",\"dateString\":\"d\",\"totalSeconds\":1}]"},
        {"broken UTF-8", "[{\"bundleId\":\"\xc3\",\"appName\":\"a\",\"dateString\":\"d\",\"totalSeconds\":1}]"},
        {"not a list", "{}"},
        {"text after the list", "[] x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(UsageStore::quickDecode(c.data));
        // decode() then reads the file as it always did.
        EXPECT_EQ(UsageStore::decode(c.data), generalDecode(c.data));
    }
}
