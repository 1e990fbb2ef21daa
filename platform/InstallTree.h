#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Where this copy of the application lives, and whether the self-updater may replace it. An installed
// copy has the layout <prefix>/bin/<executable> with its resources in <prefix>/share/tamso. The
// updater writes only into such a copy that the user owns: the executable, its folder and the
// resources all belong to the user and can be written. A copy the package manager installed (see
// InstallOrigin; its files belong to root) or one run from a build
// tree is updated by whoever made it.
//
// Every install puts down, with its files, the list of them (`manifestPath`, one path under the prefix a
// line: a file or a folder that belongs to us alone), written by the same build rules that install
// them. The updater replaces exactly what the new version's list names, and takes away what this
// copy's own list names and the new one no longer does.
class InstallTree
{
public:
    enum class Kind { userOwned, packageManaged, notInstalled };

    static inline const QString manifestPath = QStringLiteral("share/tamso/install-manifest");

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
    // Whether an unpacked version has what this copy needs: the executable under bin/, the resources
    // folder, and a list of its files that it holds whole. None when it has, else what is wrong.
    std::optional<QString> checkStaged(const QString &staged) const;
    // Puts a staged version in place of this one, the executable last. A file is replaced by one rename
    // over the old one (kept for the undo by a hard link in the staging folder), so it is never missing;
    // a folder is exchanged with the old one in one step where the file system can, else moved aside
    // and the new one moved in. Everything staged is on the disk before the first step, and a journal
    // in the staging folder lets the next start finish or undo a swap that a crash or a power cut cut
    // short (see recoverInterruptedUpdates); a failing step undoes the others at once. When an undo
    // step fails too, the journal and the staging folder stay for the next start (see
    // holdsUnfinishedSwap). None on success, else why.
    std::optional<QString> swapIn(const QString &staged) const;

    // At the start, before anything reads the resources, with the single-instance lock held (so no
    // update of ours runs): brings the copy whose executable is at this path back to one whole version
    // after an update was cut short (the old one, unless the new executable was already in place), and
    // removes every staging folder left by interrupted updates. A folder whose swap cannot be undone
    // now, or whose journal cannot be read, stays, with a log line. Returns the staging folders removed.
    static int recoverInterruptedUpdates(const QString &executablePath);

    // Whether the staging folder holds a swap that was neither finished nor undone: it keeps the only
    // copy of some old files, and must stay until the next start has dealt with it.
    static bool holdsUnfinishedSwap(const QString &staging);

    // The relative paths a swap of this staged version replaces or takes away, the executable last;
    // empty when the staged version's list of files cannot be read.
    QStringList piecesOf(const QString &staged) const;

    // One step that changes the install, as a test sees it before it is taken.
    struct Step
    {
        enum class Kind { link, rename, exchange, finish };
        Kind kind = Kind::rename;
        // A step that puts the old version back.
        bool undo = false;
        QString piece;
        // Counted from 0 within one swap or one undo.
        int index = 0;
    };
    // A hook's answer: go on (0), make the step fail with that errno value, or stop there as a kill would.
    static constexpr int stopHere = -1;
    using StepHook = std::function<int(const Step &step)>;
    // Tests: asked before every step; an empty hook takes every step.
    static void setStepHookForTesting(StepHook hook);

private:
    Kind m_kind = Kind::notInstalled;
    QString m_prefix;
    QString m_executable;
    QString m_resources;
};
