#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Where this copy of the application lives, and whether the self-updater may replace it. An installed
// copy has the layout <prefix>/bin/<executable> with its resources in <prefix>/share/tamso. The
// updater writes only into such a copy that the user owns: the executable, its folder and the
// resources all belong to the user and can be written. A copy the package manager installed (see
// InstallOrigin; its files belong to root) or one run from a build
// tree is updated by whoever made it.
class InstallTree
{
public:
    enum class Kind { userOwned, packageManaged, notInstalled };

    // What the executable at this path belongs to.
    static InstallTree inspect(const QString &executablePath);

    Kind kind() const { return m_kind; }
    QString prefix() const { return m_prefix; }
    QString executablePath() const { return m_executable; }
    // <prefix>/share/tamso
    QString resourcesPath() const { return m_resources; }

    // A new private folder (mode 0700) inside the prefix, on the same file system as the installed
    // files, for the next version to be unpacked into; none (with the reason) when it cannot be made.
    std::optional<QString> makeStagingFolder(QString *error) const;
    // Whether an unpacked version has what this copy needs: the executable under bin/ and the
    // resources folder. None when it has, else what is missing.
    std::optional<QString> checkStaged(const QString &staged) const;
    // Puts a staged version in place of this one: every piece the release carries (the resources, the
    // GNOME Shell extension, the desktop entry, the icons, the AppStream metadata) and, last, the
    // executable. Each piece is one rename aside and one rename in, the old one ending up in the staging
    // folder. Everything staged is on the disk before the first rename, and a journal in the staging
    // folder lets the next start finish or undo a swap that a crash or a power cut cut short (see
    // recoverInterruptedUpdates); a failing rename undoes the others at once. None on success, else why.
    std::optional<QString> swapIn(const QString &staged) const;

    // At the start, before anything reads the resources, with the single-instance lock held (so no
    // update of ours runs): brings the copy whose executable is at this path back to one whole version
    // after an update was cut short (the old one, unless the new executable was already in place), and
    // removes every staging folder left by interrupted updates. Returns the staging folders removed.
    static int recoverInterruptedUpdates(const QString &executablePath);

    // The relative paths of the pieces a swap moves, for a staged folder, the executable last.
    QStringList piecesOf(const QString &staged) const;

    // Makes the next swaps stop after this many renames, as a kill there would (tests); -1 stops none.
    static void setInterruptAfterRenamesForTesting(int renames);

private:
    Kind m_kind = Kind::notInstalled;
    QString m_prefix;
    QString m_executable;
    QString m_resources;
};
