#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

#include "platform/linux/DesktopEntry.h"

class QFileSystemWatcher;

// The application entries of the XDG data folders, by the rules of the format: the user's folder comes
// before the system's, the first file of an id wins (so a user entry overrides the system entry of the
// same id, and a user entry marked Hidden deletes it), subfolders give ids with dashes. Read lazily and
// again after a folder changed, or after a missing folder came into being (the first application
// installed for the user makes ~/.local/share/applications).
class DesktopEntryIndex final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopEntryIndex)

public:
    DesktopEntryIndex();
    ~DesktopEntryIndex() override;

    static DesktopEntryIndex *shared();

    // $XDG_DATA_HOME/applications, then each of $XDG_DATA_DIRS + "/applications", read afresh.
    static QStringList applicationFolders();

    // The winning entry of an id, NoDisplay entries included (they still name running windows);
    // nullptr for an unknown or deleted id. The pointer lives until the next change of the folders.
    const DesktopEntry *entry(const QString &id);
    // The entry whose id equals the text, ignoring case. Entries that name a StartupWMClass are left
    // out here and below: they claim the windows of that class only (entryForWindowClass).
    const DesktopEntry *entryIgnoringCase(const QString &id);
    // The entry whose StartupWMClass equals the window class: exactly, else ignoring case.
    const DesktopEntry *entryForWindowClass(const QString &windowClass);
    // The entry that starts this executable: the same file once links are resolved, else the same
    // file name.
    const DesktopEntry *entryForExecutable(const QString &executablePath);

    // The entries a menu would list: one per id, without Hidden and NoDisplay entries and without
    // those whose TryExec program is missing; in folder order.
    QList<const DesktopEntry *> visibleEntries();

signals:
    // A folder read before has changed: the entries are read again at the next question.
    void changed();

private:
    void ensureLoaded();
    void load(const QStringList &folders);
    void folderChanged(const QString &path);

    QStringList m_folders;
    bool m_loaded = false;
    bool m_dirty = true;
    QList<DesktopEntry> m_entries; // winners only, in discovery order
    QHash<QString, qsizetype> m_byId;
    QHash<QString, qsizetype> m_byLowerId;
    QHash<QString, qsizetype> m_byWmClass;
    QHash<QString, qsizetype> m_byLowerWmClass;
    QHash<QString, qsizetype> m_byProgramName;
    QHash<QString, qsizetype> m_byProgramPath;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    // Each missing applications folder with its nearest existing ancestor, which is watched instead.
    QHash<QString, QString> m_missingFolders;
};
