#include "FakeLoginItems.h"

std::optional<QString> FakeLoginItems::registerApplication()
{
    m_calls.append(QStringLiteral("register"));
    if (m_failure)
        return m_failure;
    m_registered = true;
    return std::nullopt;
}

std::optional<QString> FakeLoginItems::unregisterApplication()
{
    m_calls.append(QStringLiteral("unregister"));
    if (m_failure)
        return m_failure;
    m_registered = false;
    return std::nullopt;
}
