#include "TamsoMac/Core/UpdateSignature.h"

#include <QFile>

#include <sodium.h>

namespace UpdateSignature {

namespace {

    static_assert(publicKeyBytes == crypto_sign_PUBLICKEYBYTES);
    static_assert(secretKeyBytes == crypto_sign_SECRETKEYBYTES);
    static_assert(signatureBytes == crypto_sign_BYTES);

    constexpr qint64 kChunk = 1 << 20;

    bool ready()
    {
        return sodium_init() >= 0;
    }

    // Feeds the signed message, the version line and then the file, into a signing state.
    bool hashMessage(crypto_sign_state *state, const QString &path, const QString &version)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        crypto_sign_init(state);
        const QByteArray header = "tamso update " + version.toUtf8() + '\n';
        crypto_sign_update(state, reinterpret_cast<const unsigned char *>(header.constData()), quint64(header.size()));
        QByteArray chunk(kChunk, Qt::Uninitialized);
        for (;;) {
            const qint64 read = file.read(chunk.data(), kChunk);
            if (read < 0)
                return false;
            if (read == 0)
                return true;
            crypto_sign_update(state, reinterpret_cast<const unsigned char *>(chunk.constData()), quint64(read));
        }
    }

} // namespace

std::optional<QByteArray> decodeKey(const QString &base64, int bytes)
{
    const auto decoded
        = QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != bytes)
        return std::nullopt;
    return decoded.decoded;
}

bool verifyFile(const QString &path, const QString &version, const QByteArray &signature, const QByteArray &publicKey)
{
    if (!ready() || signature.size() != signatureBytes || publicKey.size() != publicKeyBytes)
        return false;
    crypto_sign_state state;
    if (!hashMessage(&state, path, version))
        return false;
    QByteArray copy = signature;
    return crypto_sign_final_verify(&state, reinterpret_cast<unsigned char *>(copy.data()),
                                    reinterpret_cast<const unsigned char *>(publicKey.constData()))
        == 0;
}

std::optional<QByteArray> signFile(const QString &path, const QString &version, const QByteArray &secretKey)
{
    if (!ready() || secretKey.size() != secretKeyBytes)
        return std::nullopt;
    crypto_sign_state state;
    if (!hashMessage(&state, path, version))
        return std::nullopt;
    QByteArray signature(signatureBytes, Qt::Uninitialized);
    if (crypto_sign_final_create(&state, reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                                 reinterpret_cast<const unsigned char *>(secretKey.constData()))
        != 0)
        return std::nullopt;
    return signature;
}

std::pair<QByteArray, QByteArray> generateKeyPair()
{
    QByteArray publicKey(publicKeyBytes, Qt::Uninitialized);
    QByteArray secretKey(secretKeyBytes, Qt::Uninitialized);
    if (!ready())
        return {};
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                        reinterpret_cast<unsigned char *>(secretKey.data()));
    return {publicKey, secretKey};
}

} // namespace UpdateSignature
