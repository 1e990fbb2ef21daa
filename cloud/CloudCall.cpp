#include "cloud/CloudCall.h"

#include <QNetworkReply>
#include <QPointer>

#include "platform/Scheduler.h"

class CloudCall::State
{
public:
    bool cancelled = false;
    QPointer<QNetworkReply> reply;
    ScheduledTask timeout;
};

CloudCall::CloudCall()
    : m_state(std::make_shared<State>())
{
}

void CloudCall::cancel()
{
    m_state->cancelled = true;
    m_state->timeout.cancel();
    if (QNetworkReply *reply = m_state->reply.data()) {
        m_state->reply = nullptr;
        // Nobody hears of it any more: its answer handler is cut before the abort.
        QObject::disconnect(reply, &QNetworkReply::finished, nullptr, nullptr);
        reply->abort();
        reply->deleteLater();
    }
}

bool CloudCall::isCancelled() const
{
    return m_state->cancelled;
}

void CloudCall::attach(QNetworkReply *reply, const ScheduledTask &timeout)
{
    m_state->reply = reply;
    m_state->timeout = timeout;
}

void CloudCall::detach()
{
    m_state->timeout.cancel();
    m_state->reply = nullptr;
}
