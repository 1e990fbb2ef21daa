#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "TamsoMac/Core/UpdateFeed.h"
#include "TamsoMac/Core/UpdateSignature.h"

namespace {

int usage()
{
    QTextStream(stderr) << "usage: tamso-update-sign keygen <secret-key-file>\n"
                           "       tamso-update-sign feed <secret-key-file> <version> <archive-url> <archive>\n";
    return 2;
}

int fail(const QString &message)
{
    QTextStream(stderr) << "tamso-update-sign: " << message << '\n';
    return 1;
}

// A new key pair: the secret one into a new file readable by its owner alone, the public one (the
// build setting) on standard output.
int keygen(const QString &secretPath)
{
    if (QFileInfo::exists(secretPath))
        return fail(secretPath + QStringLiteral(" exists; a key is never overwritten"));
    const auto [publicKey, secretKey] = UpdateSignature::generateKeyPair();
    // Private from the first moment (never a window in which others may open it), and every byte on the
    // disk before the public half is given out.
    const QByteArray name = QFile::encodeName(secretPath);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(QStringLiteral("cannot create ") + secretPath);
    const QByteArray text = secretKey.toBase64();
    bool written = true;
    for (qsizetype at = 0; written && at < text.size();) {
        const ssize_t step = ::write(fd, text.constData() + at, size_t(text.size() - at));
        if (step < 0 && errno == EINTR)
            continue;
        written = step > 0;
        at += written ? step : 0;
    }
    written = ::fsync(fd) == 0 && written;
    written = ::close(fd) == 0 && written;
    if (!written) {
        ::unlink(name.constData());
        return fail(QStringLiteral("cannot write ") + secretPath);
    }
    QTextStream(stdout) << publicKey.toBase64() << '\n';
    return 0;
}

// The feed of one release archive, on standard output.
int feed(const QString &secretPath, const QString &version, const QString &url, const QString &archive)
{
    QFile file(secretPath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read ") + secretPath);
    const auto secretKey
        = UpdateSignature::decodeKey(QString::fromLatin1(file.readAll().trimmed()), UpdateSignature::secretKeyBytes);
    if (!secretKey)
        return fail(secretPath + QStringLiteral(" holds no secret key"));
    const auto signature = UpdateSignature::signFile(archive, version, *secretKey);
    if (!signature)
        return fail(QStringLiteral("cannot read ") + archive);
    UpdateFeed release;
    release.version = version;
    release.url = QUrl(url, QUrl::StrictMode);
    release.size = QFileInfo(archive).size();
    release.signature = *signature;
    // What the app would refuse is refused here, before it is published.
    const QByteArray json = release.toJson();
    if (!UpdateFeed::parse(json))
        return fail(QStringLiteral("the version must be dot-separated numbers and the address https"));
    QTextStream(stdout) << json << '\n';
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args.at(0) == QLatin1String("keygen"))
        return keygen(args.at(1));
    if (args.size() == 5 && args.at(0) == QLatin1String("feed"))
        return feed(args.at(1), args.at(2), args.at(3), args.at(4));
    return usage();
}
