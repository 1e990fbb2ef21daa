#include "platform/InstallTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Puts folder a in b's place and b in a's: in one step where the file system can exchange two paths,
// else by three renames (b aside, a in, b to a's place). Calling it again undoes it.
std::optional<QString> swapFolders(const QString &a, const QString &b)
{
    if (::renameat2(AT_FDCWD, encoded(a).constData(), AT_FDCWD, encoded(b).constData(), RENAME_EXCHANGE) == 0)
        return std::nullopt;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errnoText();
    const QString aside = a + QStringLiteral("-aside");
    if (::rename(encoded(b).constData(), encoded(aside).constData()) != 0)
        return errnoText();
    if (::rename(encoded(a).constData(), encoded(b).constData()) != 0) {
        const QString why = errnoText();
        ::rename(encoded(aside).constData(), encoded(b).constData());
        return why;
    }
    // Should this last step fail, the old folder stays under its aside name, inside the staging folder.
    ::rename(encoded(aside).constData(), encoded(a).constData());
    return std::nullopt;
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

std::optional<QString> InstallTree::swapIn(const QString &staged) const
{
    if (m_kind != Kind::userOwned)
        return QStringLiteral("this copy is not the user's to update");
    if (const auto missing = checkStaged(staged))
        return missing;
    const QString stagedResources = staged + QStringLiteral("/share/tamso");
    const QString stagedExecutable = staged + QStringLiteral("/bin/") + QFileInfo(m_executable).fileName();
    if (const auto failure = swapFolders(stagedResources, m_resources))
        return QStringLiteral("the resources cannot be replaced: ") + *failure;
    if (::rename(encoded(stagedExecutable).constData(), encoded(m_executable).constData()) != 0) {
        const QString why = errnoText();
        // The old resources go back with the old executable that stays.
        swapFolders(stagedResources, m_resources);
        return QStringLiteral("the executable cannot be replaced: ") + why;
    }
    return std::nullopt;
}
