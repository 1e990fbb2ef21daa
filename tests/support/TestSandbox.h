#pragma once

#include <QList>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "FakePlatform.h"
#include "ManualClock.h"
#include "ManualScheduler.h"
#include "MemorySecretStore.h"

// A fresh, private process state for as long as it lives: XDG folders in a temporary directory, a
// manual clock and scheduler installed as the current ones, the fake platform installed, log lines
// captured, no cloud backend and an in-memory keyring. On destruction every shared instance is reset
// and the environment restored, so the next sandbox starts from nothing. One at a time per process.
class TestSandbox
{
public:
    // The private folders go in a new directory under parentFolder (by default the system's
    // temporary folder).
    explicit TestSandbox(const QString &parentFolder = {});
    ~TestSandbox();
    TestSandbox(const TestSandbox &) = delete;
    TestSandbox &operator=(const TestSandbox &) = delete;

    // False when the temporary directory could not be made; nothing else is installed then.
    bool isValid() const { return m_valid; }

    QString path() const { return m_temp->path(); }
    QString dataHome() const;
    QString configHome() const;
    QString stateHome() const;
    QString runtimeDir() const;

    ManualClock &clock() { return *m_clock; }
    ManualScheduler &scheduler() { return *m_scheduler; }
    FakePlatform &platform() { return *m_platform; }
    const QStringList &logLines() const { return m_logLines; }
    MemorySecretStore &secretStore() { return *m_secretStore; }
    const std::shared_ptr<MemorySecretStore> &secretStorePointer() const { return m_secretStore; }

private:
    std::unique_ptr<QTemporaryDir> m_temp;
    bool m_valid = false;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<ManualScheduler> m_scheduler;
    std::unique_ptr<FakePlatform> m_platform;
    std::shared_ptr<MemorySecretStore> m_secretStore;
    QStringList m_logLines;
    QList<QPair<QByteArray, QByteArray>> m_savedEnv;
};
