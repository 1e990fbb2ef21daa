#include <QDir>
#include <QFile>

#include <zlib.h>

#include "TamsoMac/Core/UpdateArchive.h"
#include "TestEnvironment.h"

namespace {

// One raw tar header; `size` goes in as given (octal, or base-256 when it does not fit), whatever the
// data that follows, so a test can announce what no honest tool would.
QByteArray header(const QByteArray &name, char type, qint64 size, bool base256 = false)
{
    QByteArray block(512, '\0');
    block.replace(0, name.size(), name);
    block.replace(100, 8, QByteArray("0000644") + '\0');
    block.replace(108, 8, QByteArray("0000000") + '\0');
    block.replace(116, 8, QByteArray("0000000") + '\0');
    if (base256) {
        block[124] = char(0x80);
        for (int i = 0; i < 8; ++i)
            block[135 - i] = char((quint64(size) >> (8 * i)) & 0xff);
    } else {
        block.replace(124, 12, QByteArray::number(size, 8).rightJustified(11, '0') + '\0');
    }
    block.replace(136, 12, QByteArray("00000000000") + '\0');
    block[156] = type;
    block.replace(257, 6, QByteArray("ustar\0", 6));
    block.replace(263, 2, "00");
    block.replace(148, 8, QByteArray(8, ' '));
    unsigned sum = 0;
    for (char c : std::as_const(block))
        sum += static_cast<unsigned char>(c);
    block.replace(148, 8, QByteArray::number(sum, 8).rightJustified(6, '0') + QByteArray("\0 ", 2));
    return block;
}

QByteArray padded(const QByteArray &data)
{
    return data + QByteArray((512 - data.size() % 512) % 512, '\0');
}

QByteArray pax(const QByteArray &key, const QByteArray &value)
{
    const QByteArray body = ' ' + key + '=' + value + '\n';
    QByteArray record = QByteArray::number(body.size() + 2) + body;
    if (record.size() != body.size() + 2)
        record = QByteArray::number(body.size() + 3) + body;
    return header("PaxHeader", 'x', record.size()) + padded(record);
}

QByteArray gzip(const QByteArray &tar)
{
    z_stream stream = {};
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(tar.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(tar.constData()));
    stream.avail_in = uInt(tar.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace

class UpdateArchiveTest : public TamsoTest
{
protected:
    std::optional<QString> extract(const QByteArray &tar)
    {
        const QString archive = tempPath() + QStringLiteral("/archive.tar.gz");
        QFile file(archive);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(gzip(tar + QByteArray(1024, '\0')));
        file.close();
        const QString destination = tempPath() + QStringLiteral("/out");
        QDir(destination).removeRecursively();
        QDir().mkpath(destination);
        return UpdateArchive::extract(archive, destination);
    }
};

TEST_F(UpdateArchiveTest, EachUnpackLimitIsRefusedBeforeAnythingIsWritten)
{
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    QByteArray manyEntries;
    manyEntries.reserve(512 * (UpdateArchive::maxEntries + 1));
    for (int i = 0; i <= UpdateArchive::maxEntries; ++i)
        manyEntries += header("share/", '5', 0);
    struct Case
    {
        const char *name;
        QByteArray tar;
        const char *why;
    };
    const Case cases[] = {
        {"a file larger than the whole limit", header("big", '0', UpdateArchive::maxUnpackedBytes + 1),
         "the archive unpacks to too much data"},
        {"files that add up past the limit",
         header("a", '0', 512) + QByteArray(512, 'a') + header("b", '0', UpdateArchive::maxUnpackedBytes - 511),
         "the archive unpacks to too much data"},
        {"a base-256 size near the largest number", header("big", '0', largest - 100, true),
         "the archive unpacks to too much data"},
        {"a pax size of the largest number", pax("size", QByteArray::number(largest)) + header("big", '0', 0),
         "the archive unpacks to too much data"},
        {"a folder with a huge size", header("dir/", '5', largest - 10, true), "the archive unpacks to too much data"},
        {"a long name record of a huge size", header("././@LongLink", 'L', largest - 10, true),
         "an archive header is too long"},
        {"a pax record longer than a header may be", header("PaxHeader", 'x', 2 * 1024 * 1024),
         "an archive header is too long"},
        {"more entries than allowed", manyEntries, "the archive holds too many entries"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(extract(c.tar), std::optional<QString>(QString::fromLatin1(c.why)));
        EXPECT_FALSE(QFile::exists(tempPath() + QStringLiteral("/out/big")));
        EXPECT_FALSE(QFile::exists(tempPath() + QStringLiteral("/out/b")));
    }
    // Within every limit, the same kinds of records unpack.
    EXPECT_EQ(extract(pax("size", "3") + header("small", '0', 0) + padded("abc")), std::nullopt);
}
