#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>

#include "platform/Agents.h"

// A service manager in memory: which agents are installed and running, and what was asked of it.
class FakeAgents final : public Agents
{
public:
    // The installed agents by label.
    const QHash<QString, Definition> &installed() const { return m_installed; }
    bool isInstalled(const QString &label) const { return m_installed.contains(label); }
    // Every install and removal, in order, by label.
    const QStringList &installCalls() const { return m_installCalls; }
    const QStringList &removeCalls() const { return m_removeCalls; }

    // The agent's process dies; it stays installed.
    void kill(const QString &label) { m_killed.insert(label); }

    void setExecutablePath(const QString &path) { m_executablePath = path; }
    void setMainApplicationRunning(bool running) { m_mainRunning = running; }
    int relaunchCount() const { return m_relaunches; }

    void installAndStart(const Definition &definition) override;
    void stopAndRemove(const QString &label) override;
    bool isInstalledAndRunning(const Definition &definition) const override;
    QString executablePath() const override { return m_executablePath; }
    bool isMainApplicationRunning() const override { return m_mainRunning; }
    void relaunchMainApplication() override { ++m_relaunches; }

private:
    QHash<QString, Definition> m_installed;
    QSet<QString> m_killed;
    QStringList m_installCalls;
    QStringList m_removeCalls;
    QString m_executablePath = QStringLiteral("/usr/bin/tamso");
    bool m_mainRunning = true;
    int m_relaunches = 0;
};
