#include "FakeBrowserScripting.h"

#include <algorithm>

void FakeBrowserScripting::setAnswer(const QString &browserBundleId, Action action, const Result &result)
{
    m_answers.insert({browserBundleId, static_cast<int>(action)}, result);
}

void FakeBrowserScripting::setActiveTabUrl(const QString &browserBundleId, const QString &url)
{
    setAnswer(browserBundleId, Action::ReadActiveTabUrl, {Result::Status::Succeeded, url});
}

void FakeBrowserScripting::refuse(const QString &browserBundleId)
{
    setAnswer(browserBundleId, Action::ReadActiveTabUrl, {Result::Status::Failed, std::nullopt});
    setAnswer(browserBundleId, Action::CloseActiveTab, {Result::Status::Failed, std::nullopt});
}

int FakeBrowserScripting::scriptCount(const QString &browserBundleId, Action action) const
{
    return static_cast<int>(std::count_if(m_scripts.begin(), m_scripts.end(),
        [&](const Script &s) { return s.browserBundleId == browserBundleId && s.action == action; }));
}

void FakeBrowserScripting::setPermission(const QString &browserBundleId, Permission permission)
{
    m_permissions.insert(browserBundleId, permission);
}

BrowserScripting::Result FakeBrowserScripting::run(const Script &script)
{
    m_scripts.append(script);
    return m_answers.value(
        {script.browserBundleId, static_cast<int>(script.action)}, Result {Result::Status::Failed, std::nullopt});
}

BrowserScripting::Permission FakeBrowserScripting::automationPermission(
    const QString &browserBundleId, bool askIfNeeded)
{
    m_permissionQueries.append({browserBundleId, askIfNeeded});
    return m_permissions.value(browserBundleId, Permission::NotDetermined);
}
