#pragma once

#include <QString>
#include <QTemporaryDir>

// A private folder (mode 0700) in the system's temporary folder for one release download, removed with
// this object. Its name tells it apart from anyone else's files, and it is locked while this object
// lives, so that a later start can remove what a download killed midway or cut off by a power cut left
// (an archive of several megabytes each time) without touching one that runs.
class DownloadFolder
{
public:
    // The start of every such folder's name.
    static inline const QString namePrefix = QStringLiteral("tamso-update-download-");

    // Under parent, by default the system's temporary folder.
    explicit DownloadFolder(const QString &parent = QString());
    ~DownloadFolder();
    DownloadFolder(const DownloadFolder &) = delete;
    DownloadFolder &operator=(const DownloadFolder &) = delete;

    bool isValid() const { return m_lock >= 0; }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

    // Removes the folders of ours under the temporary folder (by default the system's) that no download
    // holds: folders, not links, with our name, that belong to the user running us; never anything that
    // a link inside one points to. Returns how many went.
    static int removeLeftovers(const QString &temporaryFolder = QString());

private:
    QTemporaryDir m_folder;
    int m_lock = -1;
};
