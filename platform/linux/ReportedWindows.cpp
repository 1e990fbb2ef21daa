#include "platform/linux/ReportedWindows.h"

#include <algorithm>
#include <iterator>
#include <utility>

void ReportedWindows::update(const QString &key, const QString &appId, const QString &title,
                             std::optional<ProcessId> processId)
{
    if (key.isEmpty())
        return;
    auto entry = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.key == key; });
    if (entry == m_entries.end()) {
        m_entries.append({key, {m_nextId++, {}, {}, 0, false}, false});
        entry = std::prev(m_entries.end());
    }
    const QString titleBefore = entry->window.title;
    entry->window.appId = appId;
    entry->window.title = title;
    if (processId)
        entry->window.processId = *processId;
    entry->window.activated = key == m_activeKey;
    const quint64 id = entry->window.id;
    // A Wayland window may be created before it names itself; it counts once it has.
    if (!entry->announced) {
        if (appId.isEmpty())
            return;
        entry->announced = true;
        const bool activated = entry->window.activated;
        emit m_owner->windowAdded(id);
        if (activated)
            emit m_owner->windowActivated(id);
    } else if (titleBefore != title) {
        emit m_owner->titleChanged(id);
    }
}

void ReportedWindows::remove(const QString &key)
{
    if (key == m_activeKey)
        m_activeKey.clear();
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).key != key)
            continue;
        const Entry entry = m_entries.takeAt(i);
        if (entry.announced)
            emit m_owner->windowClosed(entry.window.id);
        return;
    }
}

void ReportedWindows::activate(const QString &key)
{
    m_activeKey = key;
    quint64 newlyActive = 0;
    for (Entry &entry : m_entries) {
        const bool activated = !key.isEmpty() && entry.key == key;
        if (activated && !entry.window.activated && entry.announced)
            newlyActive = entry.window.id;
        entry.window.activated = activated;
    }
    if (newlyActive != 0)
        emit m_owner->windowActivated(newlyActive);
}

void ReportedWindows::clear()
{
    m_activeKey.clear();
    const QList<Entry> gone = std::exchange(m_entries, {});
    for (const Entry &entry : gone) {
        if (entry.announced)
            emit m_owner->windowClosed(entry.window.id);
    }
}

QList<CompositorWindows::Window> ReportedWindows::windows() const
{
    QList<CompositorWindows::Window> list;
    for (const Entry &entry : m_entries) {
        if (entry.announced)
            list << entry.window;
    }
    return list;
}

CompositorWindows::Window ReportedWindows::active() const
{
    for (const Entry &entry : m_entries) {
        if (entry.announced && entry.window.activated)
            return entry.window;
    }
    return {};
}

QString ReportedWindows::keyOf(quint64 id) const
{
    for (const Entry &entry : m_entries) {
        if (entry.window.id == id)
            return entry.key;
    }
    return {};
}

QStringList ReportedWindows::keys() const
{
    QStringList keys;
    for (const Entry &entry : m_entries)
        keys << entry.key;
    return keys;
}
