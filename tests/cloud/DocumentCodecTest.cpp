#include <QJsonDocument>

#include <cmath>

#include "TestEnvironment.h"
#include "cloud/DocumentCodec.h"
#include "cloud/DocumentPath.h"
#include "cloud/DocumentQuery.h"
#include "cloud/DocumentValue.h"

using namespace Qt::StringLiterals;

namespace {

QJsonValue typed(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

TEST(DocumentCodecTest, DecodesEveryValueType)
{
    struct Case
    {
        const char *name;
        const char *json;
        QVariant expected;
    };
    const Case cases[] = {
        {"an integer value (text)", R"({"integerValue": "5"})", QVariant::fromValue(qint64(5))},
        {"a negative 64-bit integer", R"({"integerValue": "-9007199254740993"})",
         QVariant::fromValue(qint64(-9007199254740993LL))},
        {"an integer value given as a number", R"({"integerValue": 7})", QVariant::fromValue(qint64(7))},
        {"an integer value that is no number", R"({"integerValue": "5.5"})", QVariant()},
        {"a whole double is an integer", R"({"doubleValue": 12.0})", QVariant::fromValue(qint64(12))},
        {"a fractional double stays a double", R"({"doubleValue": 12.5})", QVariant(12.5)},
        {"a double too large for an integer stays a double", R"({"doubleValue": 1e19})", QVariant(1e19)},
        {"a boolean", R"({"booleanValue": true})", QVariant(true)},
        {"a string", R"({"stringValue": "héllo"})", QVariant(u"héllo"_s)},
        {"a timestamp with nanoseconds", R"({"timestampValue": "2026-03-10T12:00:01.123456789Z"})",
         QVariant(utc(2026, 3, 10, 12, 0, 1, 123))},
        {"a timestamp with an offset", R"({"timestampValue": "2026-03-10T15:00:00+03:00"})",
         QVariant(utc(2026, 3, 10, 12, 0, 0))},
        {"a timestamp that is no time", R"({"timestampValue": "yesterday"})", QVariant()},
        {"null", R"({"nullValue": null})", DocumentCodec::null()},
        {"bytes", R"({"bytesValue": "AAEC"})", QVariant(QByteArray("\x00\x01\x02", 3))},
        {"a reference is its path", R"({"referenceValue": "projects/p/databases/(default)/documents/users/u1"})",
         QVariant(u"projects/p/databases/(default)/documents/users/u1"_s)},
        {"a map", R"({"mapValue": {"fields": {"a": {"integerValue": "1"}, "b": {"stringValue": "x"}}}})",
         QVariantMap {{u"a"_s, qint64(1)}, {u"b"_s, u"x"_s}}},
        {"an empty map", R"({"mapValue": {}})", QVariantMap()},
        {"an array", R"({"arrayValue": {"values": [{"stringValue": "a"}, {"doubleValue": 2}]}})",
         QVariantList {u"a"_s, qint64(2)}},
        {"an empty array has no values", R"({"arrayValue": {}})", QVariantList()},
        {"an unknown type", R"({"vectorValue": {}})", QVariant()},
        {"two types at once", R"({"stringValue": "a", "integerValue": "1"})", QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant decoded = DocumentCodec::decodeValue(typed(c.json));
        EXPECT_EQ(decoded.typeId(), c.expected.typeId());
        EXPECT_EQ(decoded, c.expected);
    }
}

TEST(DocumentCodecTest, EncodedValuesDecodeToThemselves)
{
    const QVariantMap fields {
        {u"int"_s, qint64(-42)},
        {u"double"_s, 2.5},
        {u"bool"_s, false},
        {u"text"_s, u"a/b ü"_s},
        {u"time"_s, utc(2026, 1, 2, 3, 4, 5, 678)},
        {u"null"_s, DocumentCodec::null()},
        {u"list"_s, QVariantList {qint64(1), u"two"_s, QVariantMap {{u"three"_s, true}}}},
        {u"map"_s, QVariantMap {{u"nested"_s, QVariantList()}}},
    };
    EXPECT_EQ(DocumentCodec::decodeFields(DocumentCodec::encodeFields(fields)), fields);
    EXPECT_EQ(DocumentCodec::encodeValue(qint64(5)), typed(R"({"integerValue": "5"})").toObject());
    EXPECT_TRUE(std::isnan(DocumentCodec::decodeValue(DocumentCodec::encodeValue(std::nan(""))).toDouble()));
}

TEST(DocumentCodecTest, TypedReadsCountAWrongTypeAsMissing)
{
    EXPECT_EQ(DocumentValue::integer(qint64(12)), 12);
    EXPECT_EQ(DocumentValue::integer(u"12"_s), std::nullopt);
    EXPECT_EQ(DocumentValue::integer(12.5), std::nullopt);
    EXPECT_EQ(DocumentValue::integer(true), std::nullopt);
    EXPECT_EQ(DocumentValue::number(qint64(3)), 3.0);
    EXPECT_EQ(DocumentValue::textList(QVariantList {u"a"_s, u"b"_s}), QStringList({u"a"_s, u"b"_s}));
    EXPECT_EQ(DocumentValue::textList(QVariantList {u"a"_s, qint64(1)}), std::nullopt);
    EXPECT_EQ(DocumentValue::textMap(QVariantMap {{u"bigJoy"_s, u"https://x/1.png"_s}})->value(u"bigJoy"_s),
              u"https://x/1.png"_s);
    EXPECT_EQ(DocumentValue::textMap(QVariantMap {{u"bigJoy"_s, qint64(1)}}), std::nullopt);
    EXPECT_TRUE(DocumentValue::isNull(DocumentCodec::null()));
}

TEST(DocumentPathTest, RefusesSegmentsThatWouldLeaveTheirPlace)
{
    struct Case
    {
        const char *name;
        QStringList segments;
        bool valid;
        QByteArray encoded;
    };
    const Case cases[] = {
        {"a user's device", {u"users"_s, u"u1"_s, u"macDevices"_s, u"D 1"_s}, true, "users/u1/macDevices/D%201"},
        {"characters of an address are encoded", {u"users"_s, u"a?b#c%d"_s}, true, "users/a%3Fb%23c%25d"},
        {"an id with a slash", {u"users"_s, u"u1/friendRequests"_s}, false, {}},
        {"an empty id", {u"users"_s, QString()}, false, {}},
        {"a dot", {u"users"_s, u"."_s}, false, {}},
        {"two dots", {u"users"_s, u".."_s}, false, {}},
        {"a reserved id", {u"users"_s, u"__name__"_s}, false, {}},
        {"no segments", {}, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentPath path(c.segments);
        EXPECT_EQ(path.isValid(), c.valid);
        if (c.valid) {
            EXPECT_EQ(path.encoded(), c.encoded);
        }
    }
    EXPECT_TRUE(DocumentPath({u"users"_s, u"u1"_s}).isDocument());
    EXPECT_TRUE(DocumentPath({u"users"_s, u"u1"_s, u"friendRequests"_s}).isCollection());
    EXPECT_FALSE(DocumentQuery(DocumentPath({u"users"_s, u"u1"_s})).isValid());
}

} // namespace
