#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "platform/linux/CompositorWindows.h"

// The windows that a script or extension running inside the compositor reports, under the
// compositor's own keys: each gets an id of ours, counts once it names its application, and every
// change is told through the owner's signals. The active window may be reported before the window
// itself. Each change is made before its signal, so a receiver that reads the list again (or catches
// up with the compositor) sees it whole.
class ReportedWindows
{
public:
    explicit ReportedWindows(CompositorWindows *owner)
        : m_owner(owner)
    {
    }

    // Adds the window of this key, or updates it; its process is kept when none is given.
    void update(const QString &key, const QString &appId, const QString &title,
                std::optional<ProcessId> processId = std::nullopt);
    void remove(const QString &key);
    // The window of this key is now the active one; an empty key: none is.
    void activate(const QString &key);
    // Every window is gone (the compositor or its script went away).
    void clear();

    QList<CompositorWindows::Window> windows() const;
    CompositorWindows::Window active() const;
    // The compositor's key of one of our windows; empty when it is gone.
    QString keyOf(quint64 id) const;
    QStringList keys() const;

private:
    struct Entry
    {
        QString key;
        CompositorWindows::Window window;
        bool announced = false;
    };

    CompositorWindows *m_owner;
    QList<Entry> m_entries; // oldest first
    QString m_activeKey;
    quint64 m_nextId = 1;
};
