#include "platform/InstallTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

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

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

const QString kJournal = QStringLiteral("swap-journal");
const QString kOld = QStringLiteral("old/");
int g_interruptAfterRenames = -1;

bool exists(const QString &path)
{
    struct stat info = {};
    return ::lstat(encoded(path).constData(), &info) == 0;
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

// A piece's path as the journal names it; never one that leaves the prefix.
bool isSafeRelative(const QString &relative)
{
    return !relative.isEmpty() && !relative.startsWith(QLatin1Char('/'))
        && !relative.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

// Puts one piece back as it was before the swap, from what the file system shows: the new one, when it
// was moved in, goes back to the staging folder; the old one, when it was moved aside, comes back.
void undoPiece(const QString &prefix, const QString &staging, const QString &relative)
{
    const QString installed = prefix + QLatin1Char('/') + relative;
    const QString fresh = staging + QLatin1Char('/') + relative;
    const QString old = staging + QLatin1Char('/') + kOld + relative;
    if (!exists(fresh) && exists(installed)) {
        QDir().mkpath(parentOf(fresh));
        ::rename(encoded(installed).constData(), encoded(fresh).constData());
    }
    if (exists(old))
        ::rename(encoded(old).constData(), encoded(installed).constData());
    syncPath(parentOf(installed));
}

// The executable is the last piece: once it is in place, every other piece is too.
bool swapCompleted(const QString &prefix, const QString &staging, const QStringList &pieces)
{
    return !pieces.isEmpty() && !exists(staging + QLatin1Char('/') + pieces.last())
        && exists(prefix + QLatin1Char('/') + pieces.last());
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
    const QString executable = staged + QStringLiteral("/bin/") + QFileInfo(m_executable).fileName();
    if (!ownedByUser(executable, false))
        return QStringLiteral("the update has no ") + QStringLiteral("bin/") + QFileInfo(m_executable).fileName();
    if (!(QFileInfo(executable).permissions() & QFile::ExeOwner))
        return QStringLiteral("the update's executable cannot be run");
    const QDir resources(staged + QStringLiteral("/share/tamso"));
    if (!ownedByUser(resources.path(), true) || resources.isEmpty())
        return QStringLiteral("the update has no share/tamso");
    return std::nullopt;
}

QStringList InstallTree::piecesOf(const QString &staged) const
{
    QStringList pieces = {QStringLiteral("share/tamso")};
    // What the same install put beside the executable; taken along only when the release carries it.
    const QStringList optional = {
        QStringLiteral("share/gnome-shell/extensions/tamso@tamso.app"),
        QStringLiteral("share/gnome-shell/extensions/tamso-gnome45@tamso.app"),
        QStringLiteral("share/applications/com.tamso.mac.desktop"),
        QStringLiteral("share/metainfo/com.tamso.mac.metainfo.xml"),
    };
    for (const QString &relative : optional) {
        if (exists(staged + QLatin1Char('/') + relative))
            pieces.append(relative);
    }
    const QString icons = QStringLiteral("share/icons/hicolor");
    const QStringList sizes
        = QDir(staged + QLatin1Char('/') + icons).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &size : sizes) {
        const QString apps = icons + QLatin1Char('/') + size + QStringLiteral("/apps");
        const QStringList files = QDir(staged + QLatin1Char('/') + apps)
                                      .entryList({QStringLiteral("com.tamso.mac.*")}, QDir::Files, QDir::Name);
        for (const QString &file : files)
            pieces.append(apps + QLatin1Char('/') + file);
    }
    pieces.append(QStringLiteral("bin/") + QFileInfo(m_executable).fileName());
    return pieces;
}

std::optional<QString> InstallTree::swapIn(const QString &staged) const
{
    if (m_kind != Kind::userOwned)
        return QStringLiteral("this copy is not the user's to update");
    if (const auto missing = checkStaged(staged))
        return missing;
    const QStringList pieces = piecesOf(staged);
    for (const QString &relative : pieces) {
        // Never written through a folder that is not the user's, or a link to one.
        for (QString folder = parentOf(m_prefix + QLatin1Char('/') + relative);
             folder.startsWith(m_prefix + QLatin1Char('/')); folder = parentOf(folder)) {
            if (exists(folder) && !ownedByUser(folder, true))
                return QStringLiteral("%1 is not the user's to write").arg(folder);
        }
    }
    // All of the new version on the disk, then the journal, before the first rename.
    if (!syncTree(staged))
        return QStringLiteral("the update cannot be written to the disk: ") + errnoText();
    QFile journal(staged + QLatin1Char('/') + kJournal);
    if (!journal.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || journal.write(pieces.join(QLatin1Char('\n')).toUtf8()) < 0 || !journal.flush()
        || ::fsync(journal.handle()) != 0)
        return QStringLiteral("the update's journal cannot be written");
    journal.close();
    if (!syncPath(staged))
        return QStringLiteral("the update cannot be written to the disk: ") + errnoText();

    int renames = 0;
    bool interrupted = false;
    const auto move = [&renames, &interrupted](const QString &from, const QString &to) {
        if (g_interruptAfterRenames >= 0 && renames >= g_interruptAfterRenames) {
            interrupted = true;
            return false;
        }
        if (::rename(encoded(from).constData(), encoded(to).constData()) != 0)
            return false;
        ++renames;
        return true;
    };
    QStringList touchedFolders;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString &relative = pieces.at(i);
        const QString installed = m_prefix + QLatin1Char('/') + relative;
        const QString fresh = staged + QLatin1Char('/') + relative;
        const QString old = staged + QLatin1Char('/') + kOld + relative;
        const bool made = QDir().mkpath(parentOf(installed)) && QDir().mkpath(parentOf(old));
        errno = made ? 0 : EACCES;
        if (!made || (exists(installed) && !move(installed, old)) || !move(fresh, installed)) {
            if (interrupted)
                return QStringLiteral("interrupted");
            const QString why = errnoText();
            for (qsizetype j = i; j >= 0; --j)
                undoPiece(m_prefix, staged, pieces.at(j));
            QFile::remove(journal.fileName());
            return QStringLiteral("%1 cannot be replaced: %2").arg(relative, why);
        }
        touchedFolders.append(parentOf(installed));
    }
    for (const QString &folder : std::as_const(touchedFolders))
        syncPath(folder);
    if (g_interruptAfterRenames >= 0)
        return QStringLiteral("interrupted");
    // The swap counts as done once its journal is gone.
    QFile::remove(journal.fileName());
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
        QFile journal(staging + QLatin1Char('/') + kJournal);
        if (journal.open(QIODevice::ReadOnly)) {
            const QStringList pieces
                = QString::fromUtf8(journal.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            journal.close();
            bool safe = !pieces.isEmpty();
            for (const QString &relative : pieces)
                safe = safe && isSafeRelative(relative);
            if (safe && swapCompleted(prefix, staging, pieces)) {
                Log::system(QStringLiteral("TamsoMac: an interrupted update was complete; keeping it"));
            } else if (safe) {
                for (auto it = pieces.crbegin(); it != pieces.crend(); ++it)
                    undoPiece(prefix, staging, *it);
                Log::system(QStringLiteral("TamsoMac: an interrupted update was undone"));
            }
        }
        if (QDir(staging).removeRecursively())
            ++removed;
    }
    return removed;
}

void InstallTree::setInterruptAfterRenamesForTesting(int renames)
{
    g_interruptAfterRenames = renames;
}
