#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Whole-file writes: the new content replaces the old in one rename, so a reader (or a crash) sees
// either the old file or the new one, never half of each.
class AtomicFile
{
public:
    // Creates missing parent folders (mode 0700). The file is the user's alone (mode 0600), whatever
    // mode an older one had. On failure the old file is untouched and *error says why.
    static bool write(const QString &path, const QByteArray &data, QString *error = nullptr);

    // Creates the folder and its missing parents, each new one with mode 0700.
    static bool makeFolder(const QString &path);
    // Closes a folder of the app's own files to everyone but the user: the folder and every folder in it
    // 0700, every file 0600. Links are neither followed nor changed.
    static void makePrivate(const QString &folder);

    // A write killed before its rename leaves its temporary file beside the target: the target's name,
    // a dot and six letters. Deletes those in folder whose target name isOurs accepts and that nobody
    // has touched for a minute (a younger one may belong to a write still going on). Returns how many.
    static int removeStaleTemporaries(const QString &folder, const std::function<bool(const QString &)> &isOurs);

    // Makes the next writes stop just before the rename, as a crash there would (tests).
    static void setFailBeforeCommitForTesting(bool fail);
    // Told the path of every write that reached the disk (tests count them); an empty function stops.
    static void setCommitObserverForTesting(std::function<void(const QString &path)> observer);
};
