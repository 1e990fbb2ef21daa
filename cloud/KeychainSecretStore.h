#pragma once

#include "cloud/SecretStore.h"

// The desktop's keyring (Secret Service or KWallet) through QtKeychain. Never falls back to a plain
// file: a machine without a keyring keeps its sign-in for the running session only.
class KeychainSecretStore final : public SecretStore
{
public:
    void read(const QString &key, const QObject *context, ReadCallback done) override;
    void write(const QString &key, const QString &secret, const QObject *context, WriteCallback done) override;
    void remove(const QString &key) override;

    static QString serviceName();
};
