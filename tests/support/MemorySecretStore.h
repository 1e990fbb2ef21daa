#pragma once

#include <QHash>
#include <QString>

#include "cloud/SecretStore.h"

// A keyring in memory that answers on the next turn of the scheduler, and can be made to fail or to
// never answer, as a locked or missing keyring does.
class MemorySecretStore final : public SecretStore
{
public:
    enum class Behaviour { works, fails, hangs };

    void read(const QString &key, const QObject *context, ReadCallback done) override;
    void write(const QString &key, const QString &secret, const QObject *context, WriteCallback done) override;
    void remove(const QString &key) override;

    void setReadBehaviour(Behaviour behaviour) { m_reads = behaviour; }
    void setWriteBehaviour(Behaviour behaviour) { m_writes = behaviour; }

    const QHash<QString, QString> &entries() const { return m_entries; }
    int readCount() const { return m_readCount; }

private:
    QHash<QString, QString> m_entries;
    Behaviour m_reads = Behaviour::works;
    Behaviour m_writes = Behaviour::works;
    int m_readCount = 0;
};
