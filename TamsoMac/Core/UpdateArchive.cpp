#include "TamsoMac/Core/UpdateArchive.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <cstring>
#include <limits>

#include <unistd.h>
#include <zlib.h>

namespace UpdateArchive {

namespace {

    constexpr int kBlock = 512;
    constexpr qint64 kMaxMetadataBytes = 1 << 20;
    constexpr int kMaxPathLength = 4096;

    // The decompressed bytes of a gzip file, read in exact amounts.
    class GzipStream
    {
    public:
        explicit GzipStream(const QString &path)
            : m_file(path)
        {
            std::memset(&m_zlib, 0, sizeof m_zlib);
            // 16 + the window size: a gzip header, not a raw zlib one.
            m_ok = m_file.open(QIODevice::ReadOnly) && inflateInit2(&m_zlib, 16 + MAX_WBITS) == Z_OK;
            m_initialised = m_ok;
            m_size = m_file.size();
        }
        ~GzipStream()
        {
            if (m_initialised)
                inflateEnd(&m_zlib);
        }
        GzipStream(const GzipStream &) = delete;
        GzipStream &operator=(const GzipStream &) = delete;

        bool isOpen() const { return m_ok; }
        double progress() const { return m_size > 0 ? double(m_file.pos()) / double(m_size) : 1.0; }

        // Exactly `size` bytes, or false at the end of the stream or on damage.
        bool read(char *data, qint64 size)
        {
            m_zlib.next_out = reinterpret_cast<Bytef *>(data);
            while (size > 0) {
                const auto chunk = uInt(std::min<qint64>(size, 1 << 30));
                m_zlib.avail_out = chunk;
                while (m_zlib.avail_out > 0) {
                    if (m_zlib.avail_in == 0) {
                        const qint64 got = m_file.read(m_input, sizeof m_input);
                        if (got <= 0)
                            return false;
                        m_zlib.next_in = reinterpret_cast<Bytef *>(m_input);
                        m_zlib.avail_in = uInt(got);
                    }
                    const int status = inflate(&m_zlib, Z_NO_FLUSH);
                    if (status == Z_STREAM_END && m_zlib.avail_out > 0)
                        return false;
                    if (status != Z_OK && status != Z_STREAM_END)
                        return false;
                }
                size -= chunk;
            }
            return true;
        }

        bool skip(qint64 size)
        {
            char buffer[16384];
            while (size > 0) {
                const qint64 step = std::min<qint64>(size, sizeof buffer);
                if (!read(buffer, step))
                    return false;
                size -= step;
            }
            return true;
        }

    private:
        QFile m_file;
        z_stream m_zlib;
        bool m_ok = false;
        bool m_initialised = false;
        qint64 m_size = 0;
        char m_input[65536];
    };

    QByteArray field(const char *header, int offset, int length)
    {
        const char *start = header + offset;
        const void *end = std::memchr(start, '\0', size_t(length));
        return QByteArray(start, end ? int(static_cast<const char *>(end) - start) : length);
    }

    // An octal number field, or GNU's base-256 form for large sizes; -1 when neither.
    qint64 number(const char *header, int offset, int length)
    {
        const auto *bytes = reinterpret_cast<const unsigned char *>(header + offset);
        if (bytes[0] & 0x80) {
            if (bytes[0] != 0x80)
                return -1;
            qint64 value = 0;
            for (int i = 1; i < length; ++i) {
                if (value > (std::numeric_limits<qint64>::max() >> 8))
                    return -1;
                value = (value << 8) | bytes[i];
            }
            return value;
        }
        const QByteArray text = field(header, offset, length).trimmed();
        if (text.isEmpty())
            return 0;
        bool ok = false;
        const qint64 value = text.toLongLong(&ok, 8);
        return ok && value >= 0 ? value : -1;
    }

    bool checksumMatches(const char *header)
    {
        const qint64 stored = number(header, 148, 8);
        qint64 sum = 0;
        for (int i = 0; i < kBlock; ++i)
            sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(header[i]);
        return stored == sum;
    }

    bool isZeroBlock(const char *header)
    {
        for (int i = 0; i < kBlock; ++i) {
            if (header[i] != 0)
                return false;
        }
        return true;
    }

    // The pax records "<length> <key>=<value>\n" of an extended header.
    std::optional<QHash<QByteArray, QByteArray>> paxRecords(const QByteArray &data)
    {
        QHash<QByteArray, QByteArray> records;
        qsizetype at = 0;
        while (at < data.size()) {
            const qsizetype space = data.indexOf(' ', at);
            if (space < 0)
                return std::nullopt;
            bool ok = false;
            const qsizetype length = data.mid(at, space - at).toLongLong(&ok);
            if (!ok || length <= space - at || at + length > data.size() || data.at(at + length - 1) != '\n')
                return std::nullopt;
            const QByteArray record = data.mid(space + 1, at + length - space - 2);
            const qsizetype equals = record.indexOf('=');
            if (equals < 0)
                return std::nullopt;
            records.insert(record.left(equals), record.mid(equals + 1));
            at += length;
        }
        return records;
    }

    // The entry's path inside the destination, with "./" steps dropped; none for a path that could leave
    // it (absolute, "..") or is malformed. An empty result is the archive's root folder itself.
    std::optional<QString> safeRelativePath(const QByteArray &raw)
    {
        if (raw.size() > kMaxPathLength || raw.contains('\0') || raw.startsWith('/'))
            return std::nullopt;
        const QString text = QString::fromUtf8(raw);
        if (text.toUtf8() != raw)
            return std::nullopt;
        QStringList kept;
        const QStringList steps = text.split(QLatin1Char('/'));
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QString &step = steps.at(i);
            if (step == QLatin1String(".."))
                return std::nullopt;
            if (step == QLatin1String("."))
                continue;
            // Only a folder's trailing slash may leave an empty step.
            if (step.isEmpty()) {
                if (i == steps.size() - 1)
                    continue;
                return std::nullopt;
            }
            kept.append(step);
        }
        return kept.join(QLatin1Char('/'));
    }

    QString describe(const char *what, const QString &path)
    {
        return QString::fromLatin1(what) + QStringLiteral(": ") + path;
    }

} // namespace

std::optional<QString> extract(const QString &archivePath, const QString &destination,
                               const std::function<void(double)> &progress)
{
    GzipStream stream(archivePath);
    if (!stream.isOpen())
        return QStringLiteral("the archive cannot be read");
    const QDir root(destination);
    if (!root.exists())
        return QStringLiteral("the folder to unpack into is missing");

    qint64 unpacked = 0;
    int entries = 0;
    QByteArray longName;
    QHash<QByteArray, QByteArray> pax;
    char header[kBlock];
    for (;;) {
        if (!stream.read(header, kBlock))
            return QStringLiteral("the archive ends early or is damaged");
        if (isZeroBlock(header))
            break;
        if (!checksumMatches(header))
            return QStringLiteral("an archive header is damaged");
        if (++entries > maxEntries)
            return QStringLiteral("the archive holds too many entries");

        const char type = header[156];
        qint64 size = number(header, 124, 12);
        if (pax.contains("size")) {
            bool ok = false;
            size = pax.value("size").toLongLong(&ok);
            if (!ok)
                size = -1;
        }
        if (size < 0)
            return QStringLiteral("an archive entry has no readable size");
        const bool metadata = type == 'L' || type == 'x' || type == 'g';
        // Before any sum: a size near the largest number would overflow it.
        if (metadata && size > kMaxMetadataBytes)
            return QStringLiteral("an archive header is too long");
        if (size > maxUnpackedBytes - unpacked)
            return QStringLiteral("the archive unpacks to too much data");
        const qint64 padded = (size + kBlock - 1) / kBlock * kBlock;

        // Records that describe the next entry.
        if (metadata) {
            QByteArray data(padded, Qt::Uninitialized);
            if (!stream.read(data.data(), padded))
                return QStringLiteral("the archive ends early or is damaged");
            data.truncate(size);
            if (type == 'L') {
                longName = field(data.constData(), 0, int(data.size()));
            } else if (type == 'x') {
                const auto records = paxRecords(data);
                if (!records)
                    return QStringLiteral("an archive header is damaged");
                pax = *records;
            }
            // Global records name defaults of no interest here.
            continue;
        }

        QByteArray rawPath;
        if (pax.contains("path")) {
            rawPath = pax.value("path");
        } else if (!longName.isEmpty()) {
            rawPath = longName;
        } else {
            rawPath = field(header, 0, 100);
            // Only POSIX archives split a long path into a prefix; GNU ones use those bytes otherwise.
            const QByteArray prefix = field(header, 345, 155);
            if (std::memcmp(header + 257, "ustar\0", 6) == 0 && !prefix.isEmpty())
                rawPath = prefix + '/' + rawPath;
        }
        longName.clear();
        pax.clear();

        const auto path = safeRelativePath(rawPath);
        const QString shown = QString::fromUtf8(rawPath);
        if (!path)
            return describe("an archive entry points outside its folder", shown);

        if (type == '5') {
            if (!path->isEmpty() && !root.mkpath(*path))
                return describe("a folder cannot be made", shown);
            if (!stream.skip(padded))
                return QStringLiteral("the archive ends early or is damaged");
            continue;
        }
        if (type != '0' && type != '\0')
            return describe("the archive holds a link or a special file", shown);
        if (path->isEmpty())
            return describe("an archive entry has no name", shown);

        unpacked += size;
        const QString target = root.filePath(*path);
        if (!root.mkpath(QFileInfo(*path).path()))
            return describe("a folder cannot be made", shown);
        QFile file(target);
        // NewOnly: a file listed twice, or one in the place of a folder, is refused.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return describe("a file cannot be written", shown);
        QByteArray buffer(65536, Qt::Uninitialized);
        for (qint64 left = size; left > 0;) {
            const qint64 step = std::min<qint64>(left, buffer.size());
            if (!stream.read(buffer.data(), step))
                return QStringLiteral("the archive ends early or is damaged");
            if (file.write(buffer.constData(), step) != step)
                return describe("a file cannot be written", shown);
            left -= step;
        }
        if (!stream.skip(padded - size))
            return QStringLiteral("the archive ends early or is damaged");
        const qint64 mode = number(header, 100, 8);
        const bool executable = mode > 0 && (mode & 0111) != 0;
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        if (executable)
            permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        // On the disk before anything is swapped: a power cut must not leave a truncated executable.
        if (!file.flush() || !file.setPermissions(permissions) || ::fsync(file.handle()) != 0)
            return describe("a file cannot be written", shown);
        file.close();
        if (progress)
            progress(stream.progress());
    }
    if (progress)
        progress(1.0);
    return std::nullopt;
}

} // namespace UpdateArchive
