#pragma once

#include <QList>
#include <QString>

#include "platform/Notifications.h"

// Keeps every notification posted, in order.
class FakeNotifications final : public Notifications
{
public:
    struct Posted
    {
        QString title;
        QString body;
        friend bool operator==(const Posted &, const Posted &) = default;
    };

    const QList<Posted> &posted() const { return m_posted; }

    void post(const QString &title, const QString &body) override { m_posted.append({title, body}); }

private:
    QList<Posted> m_posted;
};
