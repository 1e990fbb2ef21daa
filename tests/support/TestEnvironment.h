#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "FakePlatform.h"
#include "ManualClock.h"
#include "ManualScheduler.h"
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

private:
    std::unique_ptr<QTemporaryDir> m_temp;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<ManualScheduler> m_scheduler;
    std::unique_ptr<FakePlatform> m_platform;
    QStringList m_logLines;
    QList<QPair<QByteArray, QByteArray>> m_savedEnv;
};
