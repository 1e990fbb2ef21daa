#pragma once

#include <QHash>
#include <QList>
#include <QPair>

#include "platform/BrowserScripting.h"

// Browsers that answer scripts as a test says. Every script is recorded; one without an answer set
// fails, as on Linux, where browsers take no scripts.
class FakeBrowserScripting final : public BrowserScripting
{
public:
    // The answer to every later script of that browser and purpose.
    void setAnswer(const QString &browserBundleId, Action action, const Result &result);
    // Shorthands: a read succeeds with this address; every script of the browser fails.
    void setActiveTabUrl(const QString &browserBundleId, const QString &url);
    void refuse(const QString &browserBundleId);
    void clearAnswers() { m_answers.clear(); }

    const QList<Script> &scripts() const { return m_scripts; }
    int scriptCount(const QString &browserBundleId, Action action) const;
    void clearScripts() { m_scripts.clear(); }

    void setPermission(const QString &browserBundleId, Permission permission);
    // Each (browser, askIfNeeded) asked, in order.
    const QList<QPair<QString, bool>> &permissionQueries() const { return m_permissionQueries; }

    // Whether asking needs the browser running (it does by default, as where the desktop asks it).
    void setNeedsBrowserRunningToAsk(bool needs) { m_needsRunning = needs; }

    Result run(const Script &script) override;
    Permission automationPermission(const QString &browserBundleId, bool askIfNeeded) override;
    bool needsBrowserRunningToAsk() const override { return m_needsRunning; }

private:
    QHash<QPair<QString, int>, Result> m_answers;
    QList<Script> m_scripts;
    QHash<QString, Permission> m_permissions;
    QList<QPair<QString, bool>> m_permissionQueries;
    bool m_needsRunning = true;
};
