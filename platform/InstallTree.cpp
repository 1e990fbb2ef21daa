#include "platform/InstallTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Log.h"
#include "platform/linux/InstallOrigin.h"

namespace {

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Belongs to the user running us and can be written by them; never a link, so nothing outside the
// copy is ever written through one.
bool ownedByUser(const QString &path, bool directory)
{
    struct stat info = {};
    if (::lstat(encoded(path).constData(), &info) != 0)
        return false;
    if (directory ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode))
        return false;
    return info.st_uid == ::geteuid() && ::access(encoded(path).constData(), W_OK) == 0;
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString errnoText()
{
    return errnoText(errno);
}

const QString kJournal = QStringLiteral("swap-journal");
const QString kOld = QStringLiteral("old/");
// Where an undo puts a new entry that cannot go back to where it was unpacked.
const QString kUndone = QStringLiteral("undone/");
const QByteArray kJournalHeader = QByteArrayLiteral("tamso swap journal 1");
constexpr qint64 kMaxListBytes = 256 * 1024;
InstallTree::StepHook g_stepHook;

struct EntryStatus
{
    bool exists = false;
    bool folder = false;
    bool regular = false;
    quint64 inode = 0;
};

EntryStatus entryStatus(const QString &path)
{
    struct stat info = {};
    if (::lstat(encoded(path).constData(), &info) != 0)
        return {};
    return {true, S_ISDIR(info.st_mode), S_ISREG(info.st_mode), quint64(info.st_ino)};
}

bool exists(const QString &path)
{
    return entryStatus(path).exists;
}

// Asks the disk to keep what the file or folder holds now.
bool syncPath(const QString &path)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Every file and folder under root, then root itself.
bool syncTree(const QString &root)
{
    QDirIterator entries(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (!entries.fileInfo().isSymLink() && !syncPath(path))
            return false;
    }
    return syncPath(root);
}

QString parentOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// A path under the prefix as a list or the journal names it: relative, one line, and never one that
// leaves the prefix.
bool isSafeRelative(const QString &relative)
{
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')))
        return false;
    for (const QChar c : relative) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    const QStringList parts = relative.split(QLatin1Char('/'));
    return !parts.contains(QString()) && !parts.contains(QStringLiteral(".")) && !parts.contains(QStringLiteral(".."));
}

std::optional<QByteArray> readListFile(const QString &path)
{
    const EntryStatus status = entryStatus(path);
    if (!status.regular)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxListBytes)
        return std::nullopt;
    return file.readAll();
}

// The list of files an install at root put down; none when it has none or it cannot be read (why says
// which).
std::optional<QStringList> readManifest(const QString &root, QString *why)
{
    const QString path = root + QLatin1Char('/') + InstallTree::manifestPath;
    if (!exists(path)) {
        *why = QStringLiteral("has no list of its files");
        return std::nullopt;
    }
    const std::optional<QByteArray> text = readListFile(path);
    if (!text) {
        *why = QStringLiteral("has a list of its files that cannot be read");
        return std::nullopt;
    }
    QStringList entries;
    for (const QByteArray &line : text->split('\n')) {
        if (line.isEmpty())
            continue;
        const QString entry = QString::fromUtf8(line);
        if (!isSafeRelative(entry) || entries.contains(entry)) {
            *why = QStringLiteral("lists a file it may not name: ") + entry;
            return std::nullopt;
        }
        entries.append(entry);
    }
    for (const QString &entry : std::as_const(entries)) {
        for (const QString &other : std::as_const(entries)) {
            if (other.startsWith(entry + QLatin1Char('/'))) {
                *why = QStringLiteral("lists %1 inside %2").arg(other, entry);
                return std::nullopt;
            }
        }
    }
    if (entries.isEmpty()) {
        *why = QStringLiteral("has an empty list of its files");
        return std::nullopt;
    }
    return entries;
}

// A whole folder is swapped only when it is ours by its name: a mistaken list must never move a
// folder that other programs share (share/applications, or all of share).
bool isOurFolderName(const QString &relative)
{
    return relative.section(QLatin1Char('/'), -1).contains(QLatin1String("tamso"), Qt::CaseInsensitive)
        && relative.count(QLatin1Char('/')) >= 1;
}

struct Piece
{
    QString relative;
    // The inode of the new version's entry, and of the installed one before the swap; 0 where there is
    // none. A rename keeps an entry's inode, so these tell where each one is after a cut-short swap.
    quint64 fresh = 0;
    quint64 old = 0;
};

QByteArray journalText(const QList<Piece> &pieces)
{
    QByteArray text = kJournalHeader + '\n';
    for (const Piece &piece : pieces)
        text += QByteArray::number(piece.fresh) + ' ' + QByteArray::number(piece.old) + ' ' + piece.relative.toUtf8()
            + '\n';
    return text;
}

std::optional<QList<Piece>> readJournal(const QString &staging)
{
    const std::optional<QByteArray> text = readListFile(staging + QLatin1Char('/') + kJournal);
    if (!text)
        return std::nullopt;
    QList<QByteArray> lines = text->split('\n');
    if (lines.isEmpty() || lines.takeFirst() != kJournalHeader)
        return std::nullopt;
    QList<Piece> pieces;
    for (const QByteArray &line : std::as_const(lines)) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split(' ');
        bool freshRead = false;
        bool oldRead = false;
        Piece piece;
        if (fields.size() >= 3) {
            piece.fresh = fields.at(0).toULongLong(&freshRead);
            piece.old = fields.at(1).toULongLong(&oldRead);
            piece.relative = QString::fromUtf8(line.mid(fields.at(0).size() + fields.at(1).size() + 2));
        }
        if (!freshRead || !oldRead || !isSafeRelative(piece.relative))
            return std::nullopt;
        pieces.append(piece);
    }
    // The executable is the last piece, and the new version always has one.
    if (pieces.isEmpty() || pieces.last().fresh == 0)
        return std::nullopt;
    return pieces;
}

bool writeWhole(const QString &path, const QByteArray &text)
{
    QSaveFile file(path);
    // QSaveFile asks the disk to keep the file before it takes the name.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit()
        && syncPath(parentOf(path));
}

bool exchangeUnsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// The steps of one swap or one undo, each one system call that changes the install, counted for the
// test hook; the first failure is kept with its errno value.
class Steps
{
public:
    explicit Steps(bool undo)
        : m_undo(undo)
    {
    }

    bool link(const QString &piece, const QString &from, const QString &to)
    {
        return take(InstallTree::Step::Kind::link, piece,
                    [&] { return ::link(encoded(from).constData(), encoded(to).constData()); });
    }
    bool rename(const QString &piece, const QString &from, const QString &to)
    {
        return take(InstallTree::Step::Kind::rename, piece,
                    [&] { return ::rename(encoded(from).constData(), encoded(to).constData()); });
    }
    bool exchange(const QString &piece, const QString &first, const QString &second)
    {
        return take(InstallTree::Step::Kind::exchange, piece, [&] {
            return ::renameat2(AT_FDCWD, encoded(first).constData(), AT_FDCWD, encoded(second).constData(),
                               RENAME_EXCHANGE);
        });
    }
    // The moment before a finished swap's journal goes; a hook can only stop there.
    bool finish()
    {
        m_stopped = g_stepHook && g_stepHook({InstallTree::Step::Kind::finish, m_undo, QString(), m_index}) != 0;
        return !m_stopped;
    }
    // Makes a folder a step needs; not a step of its own (an empty folder changes no version).
    bool makeFolder(const QString &piece, const QString &folder)
    {
        errno = 0;
        if (QDir().mkpath(folder))
            return true;
        failed(piece, errno != 0 ? errno : EACCES);
        return false;
    }
    // A failure that is no system call's.
    void fail(const QString &piece, const QString &why)
    {
        if (m_failedPiece.isEmpty()) {
            m_failedPiece = piece;
            m_failureReason = why;
        }
    }

    bool stopped() const { return m_stopped; }
    int lastError() const { return m_lastError; }
    // The first failure: which piece, and why.
    QString failedPiece() const { return m_failedPiece; }
    QString failureReason() const { return m_failureReason; }

private:
    template<typename Call> bool take(InstallTree::Step::Kind kind, const QString &piece, Call call)
    {
        if (m_stopped)
            return false;
        int fault = 0;
        if (g_stepHook)
            fault = g_stepHook({kind, m_undo, piece, m_index});
        ++m_index;
        if (fault == InstallTree::stopHere) {
            m_stopped = true;
            return false;
        }
        if (fault == 0 && call() == 0)
            return true;
        failed(piece, fault != 0 ? fault : errno);
        return false;
    }

    void failed(const QString &piece, int error)
    {
        m_lastError = error;
        fail(piece, errnoText(error));
    }

    bool m_undo;
    int m_index = 0;
    bool m_stopped = false;
    int m_lastError = 0;
    QString m_failedPiece;
    QString m_failureReason;
};

struct PieceLocations
{
    QString installed;
    QString fresh;
    QString old;
};

PieceLocations locationsOf(const QString &prefix, const QString &staging, const QString &relative)
{
    return {prefix + QLatin1Char('/') + relative, staging + QLatin1Char('/') + relative,
            staging + QLatin1Char('/') + kOld + relative};
}

// Takes one piece from the old version to the new one.
bool swapPiece(const QString &prefix, const QString &staging, const Piece &piece, Steps &steps)
{
    const PieceLocations at = locationsOf(prefix, staging, piece.relative);
    const QString &name = piece.relative;
    if (piece.fresh == 0) {
        // The new version no longer has it.
        return piece.old == 0 || (steps.makeFolder(name, parentOf(at.old)) && steps.rename(name, at.installed, at.old));
    }
    if (!steps.makeFolder(name, parentOf(at.installed)))
        return false;
    if (piece.old == 0)
        return steps.rename(name, at.fresh, at.installed);
    if (!steps.makeFolder(name, parentOf(at.old)))
        return false;
    // A file: the old one stays reachable by a second name, then the new one takes its place at once.
    if (entryStatus(at.installed).regular && entryStatus(at.fresh).regular)
        return steps.link(name, at.installed, at.old) && steps.rename(name, at.fresh, at.installed);
    // A folder: both names at once where the file system can, the old one ending up where the new one was.
    if (steps.exchange(name, at.fresh, at.installed))
        return true;
    if (steps.stopped() || !exchangeUnsupported(steps.lastError()))
        return false;
    return steps.rename(name, at.installed, at.old) && steps.rename(name, at.fresh, at.installed);
}

// Puts one piece back as it was before the swap, wherever the swap stopped: the old entry is found by
// its inode where the swap put it (the old/ folder, or where the new one was unpacked when a folder was
// exchanged). Steps that are already done are not taken again.
bool undoPiece(const QString &prefix, const QString &staging, const Piece &piece, Steps &steps)
{
    const PieceLocations at = locationsOf(prefix, staging, piece.relative);
    const QString &name = piece.relative;
    const EntryStatus current = entryStatus(at.installed);
    // Where the new one goes when it has to leave: back where it was unpacked, unless that is taken.
    const QString spare = exists(at.fresh) ? staging + QLatin1Char('/') + kUndone + name : at.fresh;
    if (piece.old == 0) {
        if (piece.fresh == 0 || !current.exists || current.inode != piece.fresh)
            return true;
        return steps.makeFolder(name, parentOf(spare)) && steps.rename(name, at.installed, spare);
    }
    if (current.exists && current.inode == piece.old)
        return true;
    QString kept;
    for (const QString &candidate : {at.old, at.fresh}) {
        const EntryStatus status = entryStatus(candidate);
        if (status.exists && status.inode == piece.old)
            kept = candidate;
    }
    if (kept.isEmpty()) {
        steps.fail(name, QStringLiteral("the old copy is not where the swap put it"));
        return false;
    }
    if (!current.exists || (!current.folder && !entryStatus(kept).folder))
        return steps.rename(name, kept, at.installed);
    if (steps.exchange(name, kept, at.installed))
        return true;
    if (steps.stopped() || !exchangeUnsupported(steps.lastError()))
        return false;
    return steps.makeFolder(name, parentOf(spare)) && steps.rename(name, at.installed, spare)
        && steps.rename(name, kept, at.installed);
}

// Puts every piece back, the executable first. An undo only ever runs while the executable is still
// the old one (it goes in last, and a swap whose new executable is in place is complete), so an undo
// cut short is taken up again by the next start. Every piece is tried even after one fails, so as much
// as can be is the old version again; false when any step failed (the first failure is in steps).
bool undoSwap(const QString &prefix, const QString &staging, const QList<Piece> &pieces, Steps &steps)
{
    bool whole = true;
    for (auto it = pieces.crbegin(); it != pieces.crend(); ++it) {
        if (!undoPiece(prefix, staging, *it, steps))
            whole = false;
        if (steps.stopped())
            return false;
    }
    syncTree(staging);
    for (const Piece &piece : pieces)
        syncPath(parentOf(prefix + QLatin1Char('/') + piece.relative));
    return whole;
}

} // namespace

InstallTree InstallTree::inspect(const QString &executablePath)
{
    InstallTree tree;
    const QFileInfo executable(executablePath);
    if (executablePath.isEmpty() || !executable.isAbsolute())
        return tree;
    const QDir binary = executable.absoluteDir();
    if (binary.dirName() != QLatin1String("bin"))
        return tree;
    const QString prefix = QDir::cleanPath(binary.absolutePath() + QStringLiteral("/.."));
    const QString resources = prefix + QStringLiteral("/share/tamso");
    if (!QFileInfo(resources).isDir() || !executable.isFile())
        return tree;
    tree.m_prefix = prefix;
    tree.m_executable = executable.absoluteFilePath();
    tree.m_resources = resources;
    const bool marked = InstallOrigin::isManagedByPackageManager(tree.m_executable);
    const bool owned = ownedByUser(tree.m_executable, false) && ownedByUser(binary.absolutePath(), true)
        && ownedByUser(resources, true) && ownedByUser(prefix + QStringLiteral("/share"), true);
    tree.m_kind = !marked && owned ? Kind::userOwned : Kind::packageManaged;
    return tree;
}

std::optional<QString> InstallTree::makeStagingFolder(QString *error) const
{
    QByteArray pattern = encoded(m_prefix + QStringLiteral("/.tamso-update-XXXXXX"));
    // mkdtemp makes the folder readable by the user alone.
    if (m_kind != Kind::userOwned || !::mkdtemp(pattern.data())) {
        if (error)
            *error = m_kind != Kind::userOwned ? QStringLiteral("this copy is not the user's to update") : errnoText();
        return std::nullopt;
    }
    return QFile::decodeName(pattern);
}

std::optional<QString> InstallTree::checkStaged(const QString &staged) const
{
    const QString executableEntry = QStringLiteral("bin/") + QFileInfo(m_executable).fileName();
    const QString executable = staged + QLatin1Char('/') + executableEntry;
    if (!ownedByUser(executable, false))
        return QStringLiteral("the update has no ") + executableEntry;
    if (!(QFileInfo(executable).permissions() & QFile::ExeOwner))
        return QStringLiteral("the update's executable cannot be run");
    const QDir resources(staged + QStringLiteral("/share/tamso"));
    if (!ownedByUser(resources.path(), true) || resources.isEmpty())
        return QStringLiteral("the update has no share/tamso");
    QString why;
    const std::optional<QStringList> entries = readManifest(staged, &why);
    if (!entries)
        return QStringLiteral("the update ") + why;
    if (!entries->contains(executableEntry))
        return QStringLiteral("the update's list of files leaves out ") + executableEntry;
    for (const QString &entry : *entries) {
        const EntryStatus status = entryStatus(staged + QLatin1Char('/') + entry);
        if (!status.regular && !status.folder)
            return QStringLiteral("the update lacks %1, which its list of files names").arg(entry);
        if (status.folder && !isOurFolderName(entry))
            return QStringLiteral("the update would replace the shared folder ") + entry;
    }
    return std::nullopt;
}

QStringList InstallTree::piecesOf(const QString &staged) const
{
    QString why;
    const std::optional<QStringList> entries = readManifest(staged, &why);
    if (!entries)
        return {};
    const QString executable = QStringLiteral("bin/") + QFileInfo(m_executable).fileName();
    QStringList pieces = *entries;
    pieces.removeAll(executable);
    // What this copy put down and the new version no longer has goes too. A copy whose list cannot be
    // read (or that predates the list) keeps such files.
    if (const std::optional<QStringList> installed = readManifest(m_prefix, &why)) {
        for (const QString &entry : *installed) {
            const EntryStatus status = entryStatus(m_prefix + QLatin1Char('/') + entry);
            if (entry != executable && !pieces.contains(entry) && (status.regular || status.folder)
                && (!status.folder || isOurFolderName(entry)))
                pieces.append(entry);
        }
    } else if (exists(m_prefix + QLatin1Char('/') + manifestPath)) {
        Log::system(QStringLiteral("TamsoMac: this copy ") + why + QStringLiteral("; its retired files stay"));
    }
    pieces.append(executable);
    return pieces;
}

std::optional<QString> InstallTree::swapIn(const QString &staged) const
{
    if (m_kind != Kind::userOwned)
        return QStringLiteral("this copy is not the user's to update");
    if (const auto missing = checkStaged(staged))
        return missing;
    QList<Piece> pieces;
    for (const QString &relative : piecesOf(staged)) {
        // Never written through a folder that is not the user's, or a link to one.
        for (QString folder = parentOf(m_prefix + QLatin1Char('/') + relative);
             folder.startsWith(m_prefix + QLatin1Char('/')); folder = parentOf(folder)) {
            if (exists(folder) && !ownedByUser(folder, true))
                return QStringLiteral("%1 is not the user's to write").arg(folder);
        }
        pieces.append({relative, entryStatus(staged + QLatin1Char('/') + relative).inode,
                       entryStatus(m_prefix + QLatin1Char('/') + relative).inode});
    }
    // All of the new version on the disk, then the journal, before the first step.
    if (!syncTree(staged))
        return QStringLiteral("the update cannot be written to the disk: ") + errnoText();
    if (!writeWhole(staged + QLatin1Char('/') + kJournal, journalText(pieces)))
        return QStringLiteral("the update's journal cannot be written");

    Steps steps(false);
    for (const Piece &piece : std::as_const(pieces)) {
        if (swapPiece(m_prefix, staged, piece, steps))
            continue;
        if (steps.stopped())
            return QStringLiteral("interrupted");
        const QString failure
            = QStringLiteral("%1 cannot be replaced: %2").arg(steps.failedPiece(), steps.failureReason());
        Steps undo(true);
        if (undoSwap(m_prefix, staged, pieces, undo)) {
            QFile::remove(staged + QLatin1Char('/') + kJournal);
            return failure;
        }
        if (undo.stopped())
            return QStringLiteral("interrupted");
        Log::system(QStringLiteral("TamsoMac: a failed update could not be undone (%1: %2); its files stay in %3 "
                                   "until the next start puts the old version back")
                        .arg(undo.failedPiece(), undo.failureReason(), staged));
        return failure + QStringLiteral(", and the old version could not be put back until the next start");
    }
    QSet<QString> folders;
    for (const Piece &piece : std::as_const(pieces)) {
        const PieceLocations at = locationsOf(m_prefix, staged, piece.relative);
        folders << parentOf(at.installed) << parentOf(at.old);
    }
    for (const QString &folder : std::as_const(folders))
        syncPath(folder);
    if (!steps.finish())
        return QStringLiteral("interrupted");
    // The swap counts as done once its journal is gone.
    QFile::remove(staged + QLatin1Char('/') + kJournal);
    syncPath(staged);
    return std::nullopt;
}

int InstallTree::recoverInterruptedUpdates(const QString &executablePath)
{
    const QFileInfo executable(executablePath);
    if (executablePath.isEmpty() || !executable.isAbsolute()
        || executable.absoluteDir().dirName() != QLatin1String("bin"))
        return 0;
    const QString prefix = QDir::cleanPath(executable.absolutePath() + QStringLiteral("/.."));
    if (!ownedByUser(prefix, true))
        return 0;
    int removed = 0;
    const QStringList folders
        = QDir(prefix).entryList({QStringLiteral(".tamso-update-*")}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : folders) {
        const QString staging = prefix + QLatin1Char('/') + name;
        if (!ownedByUser(staging, true))
            continue;
        if (exists(staging + QLatin1Char('/') + kJournal)) {
            const std::optional<QList<Piece>> pieces = readJournal(staging);
            if (!pieces) {
                // It may hold the only copy of old files; nothing tells which.
                Log::system(QStringLiteral("TamsoMac: the journal of an interrupted update cannot be read; its "
                                           "files stay in ")
                            + staging);
                continue;
            }
            const Piece &last = pieces->last();
            const EntryStatus executableNow = entryStatus(prefix + QLatin1Char('/') + last.relative);
            if (executableNow.exists && executableNow.inode == last.fresh) {
                // Every other piece went in before the executable.
                Log::system(QStringLiteral("TamsoMac: an interrupted update was complete; keeping it"));
            } else {
                Steps steps(true);
                if (!undoSwap(prefix, staging, *pieces, steps)) {
                    if (steps.stopped())
                        return removed;
                    Log::system(QStringLiteral("TamsoMac: an interrupted update could not be undone (%1: %2); "
                                               "its files stay in %3 for the next start")
                                    .arg(steps.failedPiece(), steps.failureReason(), staging));
                    continue;
                }
                Log::system(QStringLiteral("TamsoMac: an interrupted update was undone"));
            }
        }
        if (QDir(staging).removeRecursively())
            ++removed;
    }
    return removed;
}

bool InstallTree::holdsUnfinishedSwap(const QString &staging)
{
    return exists(staging + QLatin1Char('/') + kJournal);
}

void InstallTree::setStepHookForTesting(StepHook hook)
{
    g_stepHook = std::move(hook);
}
