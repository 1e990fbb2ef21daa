#pragma once

#include <QString>

#include <functional>
#include <memory>

class QObject;

// Where the sign-in's secret lives between runs: the desktop keyring in production, memory in tests.
// Every operation answers later on the main thread, never within the call; a keyring that is locked,
// missing or slow never blocks the caller.
class SecretStore
{
public:
    enum class ReadStatus { found, notFound, unavailable };
    using ReadCallback = std::function<void(ReadStatus status, const QString &secret)>;
    using WriteCallback = std::function<void(bool stored)>;

    virtual ~SecretStore() = default;

    virtual void read(const QString &key, const QObject *context, ReadCallback done) = 0;
    virtual void write(const QString &key, const QString &secret, const QObject *context, WriteCallback done) = 0;
    // Best effort; nobody waits for it.
    virtual void remove(const QString &key) = 0;

    // The desktop keyring, or the store a test put in its place.
    static std::shared_ptr<SecretStore> createDefault();
    static void setDefaultForTesting(std::shared_ptr<SecretStore> store);
};
