#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "FakePlatform.h"
#include "ManualClock.h"
#include "ManualScheduler.h"
#include "MemorySecretStore.h"
#include "QtPrinters.h"

// The base of every test case: private XDG folders in a temporary directory, a manual clock and
// scheduler installed as the current ones, the fake platform installed, log lines captured, and
// every shared instance reset afterwards, so each case starts from a fresh process state.
class TamsoTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString tempPath() const { return m_temp->path(); }
    QString dataHome() const;
    QString configHome() const;
    QString runtimeDir() const;

    // Every line logged so far, system and console alike.
    const QStringList &logLines() const { return m_logLines; }
    bool logged(const QString &line) const { return m_logLines.contains(line); }

    // Advances virtual time; timers due run in order.
    void advance(std::chrono::milliseconds delta) { m_scheduler->advance(delta); }

    ManualClock &clock() { return *m_clock; }
    ManualScheduler &scheduler() { return *m_scheduler; }
    // The desktop, windows, input and services the code under test sees.
    FakePlatform &platform() { return *m_platform; }

    // Runs the event loop (real network answers) and what is due on the scheduler, without moving
    // virtual time, until the condition holds or `limit` of real time has passed.
    bool waitFor(const std::function<bool()> &condition, std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Lets real events in flight arrive for a moment (to show that nothing else happens).
    void settle(std::chrono::milliseconds duration = std::chrono::milliseconds(100));

    // The keyring every cloud client of this case uses (no real keyring is ever touched).
    MemorySecretStore &secretStore() { return *m_secretStore; }
    const std::shared_ptr<MemorySecretStore> &secretStorePointer() const { return m_secretStore; }

private:
    std::unique_ptr<QTemporaryDir> m_temp;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<ManualScheduler> m_scheduler;
    std::unique_ptr<FakePlatform> m_platform;
    std::shared_ptr<MemorySecretStore> m_secretStore;
    QStringList m_logLines;
    QList<QPair<QByteArray, QByteArray>> m_savedEnv;
};
