#include "cloud/CloudCall.h"

#include <QList>
#include <QNetworkReply>
#include <QPointer>

#include "platform/Scheduler.h"

class CloudCall::State
{
public:
    struct Step
    {
        QPointer<QNetworkReply> reply;
        ScheduledTask timeout;
    };

    bool cancelled = false;
    // Usually one; a batch read one document at a time has one per document.
    QList<Step> steps;
};

CloudCall::CloudCall()
    : m_state(std::make_shared<State>())
{
}

void CloudCall::cancel()
{
    m_state->cancelled = true;
    const QList<State::Step> steps = std::exchange(m_state->steps, {});
    for (State::Step step : steps) {
        step.timeout.cancel();
        if (QNetworkReply *reply = step.reply.data()) {
            // Nobody hears of it any more: its answer handler is cut before the abort.
            QObject::disconnect(reply, &QNetworkReply::finished, nullptr, nullptr);
            reply->abort();
            reply->deleteLater();
        }
    }
}

bool CloudCall::isCancelled() const
{
    return m_state->cancelled;
}

void CloudCall::attach(QNetworkReply *reply, const ScheduledTask &timeout)
{
    m_state->steps.append({reply, timeout});
}

void CloudCall::detach(QNetworkReply *reply)
{
    QList<State::Step> &steps = m_state->steps;
    for (qsizetype i = 0; i < steps.size();) {
        // Steps whose reply has gone are dropped on the way.
        if (steps[i].reply == reply || !steps[i].reply) {
            steps[i].timeout.cancel();
            steps.removeAt(i);
        } else {
            ++i;
        }
    }
}
