#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>

#include "QtPrinters.h"
#include "TestSandbox.h"

// The base of every test case: each case runs in its own sandbox (private XDG folders, manual clock
// and scheduler, the fake platform, captured log lines), so each starts from a fresh process state.
class TamsoTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString tempPath() const { return m_sandbox->path(); }
    QString dataHome() const { return m_sandbox->dataHome(); }
    QString configHome() const { return m_sandbox->configHome(); }
    QString stateHome() const { return m_sandbox->stateHome(); }
    QString runtimeDir() const { return m_sandbox->runtimeDir(); }

    // Every line logged so far, system and console alike.
    const QStringList &logLines() const { return m_sandbox->logLines(); }
    bool logged(const QString &line) const { return logLines().contains(line); }

    // Advances virtual time; timers due run in order.
    void advance(std::chrono::milliseconds delta) { scheduler().advance(delta); }

    ManualClock &clock() { return m_sandbox->clock(); }
    ManualScheduler &scheduler() { return m_sandbox->scheduler(); }
    // The desktop, windows, input and services the code under test sees.
    FakePlatform &platform() { return m_sandbox->platform(); }

    // Runs the event loop (real network answers) and what is due on the scheduler, without moving
    // virtual time, until the condition holds or `limit` of real time has passed.
    bool waitFor(const std::function<bool()> &condition, std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Lets real events in flight arrive for a moment (to show that nothing else happens).
    void settle(std::chrono::milliseconds duration = std::chrono::milliseconds(100));

    // The keyring every cloud client of this case uses (no real keyring is ever touched).
    MemorySecretStore &secretStore() { return m_sandbox->secretStore(); }
    const std::shared_ptr<MemorySecretStore> &secretStorePointer() const { return m_sandbox->secretStorePointer(); }

private:
    std::unique_ptr<TestSandbox> m_sandbox;
};
