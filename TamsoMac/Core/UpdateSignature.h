#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

// The Ed25519 signature of a release (libsodium's multi-part form, Ed25519ph). What is signed is the
// text "tamso update <version>\n" followed by the archive's bytes, so an older archive cannot be
// offered under a newer version, nor a newer version's name given to another archive.
namespace UpdateSignature {

constexpr int publicKeyBytes = 32;
constexpr int secretKeyBytes = 64;
constexpr int signatureBytes = 64;

// A key from its base64 text; none unless it decodes to exactly `bytes` bytes.
std::optional<QByteArray> decodeKey(const QString &base64, int bytes);

// Whether the signature is the key's over the version and the file's content. False for a file
// that cannot be read.
bool verifyFile(const QString &path, const QString &version, const QByteArray &signature, const QByteArray &publicKey);

// The signature of the version and the file with a secret key, for the release tool; none when the
// file cannot be read or the key is not one.
std::optional<QByteArray> signFile(const QString &path, const QString &version, const QByteArray &secretKey);

// A new key pair (public, secret).
std::pair<QByteArray, QByteArray> generateKeyPair();

} // namespace UpdateSignature
