#include "MemorySecretStore.h"

#include "platform/Scheduler.h"

void MemorySecretStore::read(const QString &key, const QObject *context, ReadCallback done)
{
    ++m_readCount;
    if (m_reads == Behaviour::hangs)
        return;
    const bool fails = m_reads == Behaviour::fails;
    const auto entry = m_entries.constFind(key);
    const ReadStatus status
        = fails ? ReadStatus::unavailable : (entry == m_entries.constEnd() ? ReadStatus::notFound : ReadStatus::found);
    const QString secret = status == ReadStatus::found ? *entry : QString();
    Scheduler::current().post(context, [done = std::move(done), status, secret] { done(status, secret); });
}

void MemorySecretStore::write(const QString &key, const QString &secret, const QObject *context, WriteCallback done)
{
    if (m_writes == Behaviour::hangs)
        return;
    const bool stored = m_writes == Behaviour::works;
    if (stored)
        m_entries.insert(key, secret);
    Scheduler::current().post(context, [done = std::move(done), stored] { done(stored); });
}

void MemorySecretStore::remove(const QString &key)
{
    m_entries.remove(key);
}
