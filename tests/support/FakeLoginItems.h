#pragma once

#include <QStringList>

#include "platform/LoginItems.h"

// Start at login in memory, with an optional failure for every later call.
class FakeLoginItems final : public LoginItems
{
public:
    bool isRegistered() const { return m_registered; }
    // "register" and "unregister", in call order.
    const QStringList &calls() const { return m_calls; }
    // Every later call fails with this description (none: succeed again).
    void setFailure(const std::optional<QString> &failure) { m_failure = failure; }

    std::optional<QString> registerApplication() override;
    std::optional<QString> unregisterApplication() override;

private:
    bool m_registered = false;
    QStringList m_calls;
    std::optional<QString> m_failure;
};
