#pragma once

#include <QString>

#include <memory>

class QTemporaryDir;

// The private folders in the system's temporary folder that release downloads go into. Their names
// tell them apart from anyone else's files, so that the next start can remove what a download that was
// killed or cut off by a power cut left there (an archive of several megabytes each time).
namespace DownloadFolders {

// The start of every such folder's name.
inline const QString namePrefix = QStringLiteral("tamso-update-download-");

// A new folder (mode 0700) under the temporary folder, removed with the returned object.
std::unique_ptr<QTemporaryDir> make();

// Removes the folders of ours under the temporary folder (by default the system's): folders, not links,
// with our name, that belong to the user running us; never anything that a link inside one points to.
// Call it only while no download of ours runs (with the single-instance lock held). Returns how many
// went.
int removeLeftovers(const QString &temporaryFolder = QString());

} // namespace DownloadFolders
