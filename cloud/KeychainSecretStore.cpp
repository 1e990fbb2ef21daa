#include "cloud/KeychainSecretStore.h"

#include <QObject>

#include <qt6keychain/keychain.h>

QString KeychainSecretStore::serviceName()
{
    return QStringLiteral("tamso");
}

void KeychainSecretStore::read(const QString &key, const QObject *context, ReadCallback done)
{
    auto *job = new QKeychain::ReadPasswordJob(serviceName());
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, context, [done = std::move(done)](QKeychain::Job *finished) {
        auto *readJob = static_cast<QKeychain::ReadPasswordJob *>(finished);
        switch (finished->error()) {
        case QKeychain::NoError:
            done(ReadStatus::found, readJob->textData());
            break;
        case QKeychain::EntryNotFound:
            done(ReadStatus::notFound, {});
            break;
        default:
            done(ReadStatus::unavailable, {});
            break;
        }
    });
    job->start();
}

void KeychainSecretStore::write(const QString &key, const QString &secret, const QObject *context, WriteCallback done)
{
    auto *job = new QKeychain::WritePasswordJob(serviceName());
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(secret);
    QObject::connect(job, &QKeychain::Job::finished, context, [done = std::move(done)](QKeychain::Job *finished) {
        done(finished->error() == QKeychain::NoError);
    });
    job->start();
}

void KeychainSecretStore::remove(const QString &key)
{
    auto *job = new QKeychain::DeletePasswordJob(serviceName());
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->start();
}
