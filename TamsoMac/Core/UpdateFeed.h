#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// One release as the update feed announces it: a JSON object over https,
//   {"version": "1.2.0", "url": "https://…/tamso-1.2.0.tar.gz", "size": 18234567,
//    "signature": "<base64 of the 64-byte Ed25519 signature>"}
// The signature covers the version and the archive together (see UpdateSignature), so neither can be
// swapped for another release's.
struct UpdateFeed
{
    QString version;
    QUrl url;
    qint64 size = 0;
    QByteArray signature;

    // The largest archive the updater will fetch.
    static constexpr qint64 maxArchiveSize = qint64(512) * 1024 * 1024;

    // None unless every member is there and well formed: a version of dot-separated numbers, an
    // address the app may fetch (https; plain http only to this machine), a size from 1 byte to
    // maxArchiveSize and a signature of 64 bytes.
    static std::optional<UpdateFeed> parse(const QByteArray &json);
    QByteArray toJson() const;

    // Compares two versions of dot-separated numbers ("1.10.0" > "1.9", "1.0" == "1"): negative,
    // zero or positive; none when either is not such a version ("dev").
    static std::optional<int> compareVersions(const QString &a, const QString &b);
};
