#pragma once

#include <QString>

#include <functional>
#include <optional>

// Unpacks a release archive: a gzip-compressed tar file as GNU tar writes it (long names included).
// Only plain files and folders come out, under the destination folder and nowhere else: an entry with
// an absolute path, a ".." step, a link of either kind, a device or any other special file stops the
// unpacking, as does a file listed twice. Files keep only whether they are executable.
namespace UpdateArchive {

// The most an archive may unpack to, and the most entries it may hold.
constexpr qint64 maxUnpackedBytes = qint64(2) * 1024 * 1024 * 1024;
constexpr int maxEntries = 100000;

// Unpacks into an existing, empty folder; progress gets the share of the archive read so far (0 to 1).
// None on success, else why it stopped (what was written stays for the caller to remove).
std::optional<QString> extract(const QString &archivePath, const QString &destination,
                               const std::function<void(double)> &progress = {});

} // namespace UpdateArchive
