#include "platform/linux/DesktopEntryIndex.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

#include "platform/SharedInstances.h"

namespace {

// A desktop file of hundreds of kilobytes is not a real one; reading stops there.
constexpr qint64 kMaxEntrySize = 256 * 1024;

QString resolvedProgramPath(const QString &program)
{
    if (program.isEmpty())
        return {};
    const QString found = program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
    if (found.isEmpty() || !QFileInfo(found).isExecutable())
        return {};
    const QString canonical = QFileInfo(found).canonicalFilePath();
    return canonical.isEmpty() ? found : canonical;
}

// The folder itself when it exists, else its closest existing parent; empty when none exists.
QString nearestExistingAncestor(const QString &folder)
{
    QString path = QDir::cleanPath(folder);
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            return {};
        path = parent;
    }
    return path;
}

} // namespace

DesktopEntryIndex::DesktopEntryIndex() = default;

DesktopEntryIndex::~DesktopEntryIndex() = default;

DesktopEntryIndex *DesktopEntryIndex::shared()
{
    return SharedInstances::get<DesktopEntryIndex>();
}

QStringList DesktopEntryIndex::applicationFolders()
{
    QString dataHome = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    QString dataDirs = QFile::decodeName(qgetenv("XDG_DATA_DIRS"));
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList folders {QDir::cleanPath(dataHome + QStringLiteral("/applications"))};
    for (const QString &dir : dataDirs.split(u':', Qt::SkipEmptyParts)) {
        if (!QDir::isAbsolutePath(dir))
            continue;
        const QString folder = QDir::cleanPath(dir + QStringLiteral("/applications"));
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

void DesktopEntryIndex::folderChanged(const QString &path)
{
    // An ancestor watched for a missing folder changes for many other reasons: only a step towards
    // that folder (it, or a folder on the way to it, now exists) is worth reading everything again.
    const bool watchedForEntries = m_watcher->directories().contains(path)
        && std::none_of(m_missingFolders.cbegin(), m_missingFolders.cend(),
                        [&path](const QString &ancestor) { return ancestor == path; });
    bool closer = false;
    for (auto it = m_missingFolders.cbegin(); it != m_missingFolders.cend(); ++it)
        closer = closer || nearestExistingAncestor(it.key()) != it.value();
    if (!watchedForEntries && !closer)
        return;
    m_dirty = true;
    emit changed();
}

void DesktopEntryIndex::ensureLoaded()
{
    const QStringList folders = applicationFolders();
    if (m_loaded && !m_dirty && folders == m_folders)
        return;
    load(folders);
}

void DesktopEntryIndex::load(const QStringList &folders)
{
    m_folders = folders;
    m_loaded = true;
    m_dirty = false;
    m_entries.clear();
    m_byId.clear();
    m_byLowerId.clear();
    m_byWmClass.clear();
    m_byLowerWmClass.clear();
    m_byProgramName.clear();
    m_byProgramPath.clear();

    m_watcher = std::make_unique<QFileSystemWatcher>();
    connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, this,
            [this](const QString &path) { folderChanged(path); });
    m_missingFolders.clear();

    QSet<QString> seen; // ids decided already, deleted (Hidden) ones included
    for (const QString &folder : folders) {
        if (!QFileInfo(folder).isDir()) {
            const QString ancestor = nearestExistingAncestor(folder);
            if (!ancestor.isEmpty()) {
                m_missingFolders.insert(folder, ancestor);
                m_watcher->addPath(ancestor);
            }
            continue;
        }
        m_watcher->addPath(folder);
        const QDir base(folder);
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        // Listing order differs between file systems; a sorted walk gives the same winner everywhere.
        files.sort();
        for (const QString &file : std::as_const(files)) {
            const QString relative = base.relativeFilePath(file);
            if (relative.contains(u'/'))
                m_watcher->addPath(QFileInfo(file).absolutePath());
            QString id = relative;
            id.chop(int(sizeof(".desktop") - 1));
            id.replace(u'/', u'-');
            if (seen.contains(id))
                continue;
            QFile f(file);
            if (f.size() > kMaxEntrySize || !f.open(QIODevice::ReadOnly))
                continue;
            std::optional<DesktopEntry> entry = DesktopEntry::parse(id, file, f.read(kMaxEntrySize));
            if (!entry)
                continue;
            seen.insert(id);
            if (entry->isHidden())
                continue;
            m_byId.insert(id, m_entries.size());
            m_entries.append(std::move(*entry));
        }
    }
    // Where two entries share a key the earlier one (by folder precedence) wins: filled in reverse
    // discovery order, so the earliest is written last.
    const auto keepFirst = [this](QHash<QString, qsizetype> &hash, auto keyOf) {
        for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
            const QString key = keyOf(m_entries.at(i));
            if (!key.isEmpty())
                hash.insert(key, i);
        }
    };
    // An entry that names its window class claims the windows of that class and no others: not every
    // window of the program it starts (an entry running "xterm -e htop" is not every terminal), nor a
    // window of another class that happens to spell its id.
    const auto unlessClassNamed = [](auto keyOf) {
        return [keyOf](const DesktopEntry &e) { return e.startupWmClass().isEmpty() ? keyOf(e) : QString(); };
    };
    keepFirst(m_byLowerId, unlessClassNamed([](const DesktopEntry &e) { return e.id().toLower(); }));
    keepFirst(m_byWmClass, [](const DesktopEntry &e) { return e.startupWmClass(); });
    keepFirst(m_byLowerWmClass, [](const DesktopEntry &e) { return e.startupWmClass().toLower(); });
    keepFirst(m_byProgramName,
              unlessClassNamed([](const DesktopEntry &e) { return QFileInfo(e.program()).fileName(); }));
    keepFirst(m_byProgramPath,
              unlessClassNamed([](const DesktopEntry &e) { return resolvedProgramPath(e.program()); }));
}

const DesktopEntry *DesktopEntryIndex::entry(const QString &id)
{
    ensureLoaded();
    const auto it = m_byId.constFind(id);
    return it == m_byId.cend() ? nullptr : &m_entries.at(*it);
}

const DesktopEntry *DesktopEntryIndex::entryIgnoringCase(const QString &id)
{
    ensureLoaded();
    const auto it = m_byLowerId.constFind(id.toLower());
    return it == m_byLowerId.cend() ? nullptr : &m_entries.at(*it);
}

const DesktopEntry *DesktopEntryIndex::entryForWindowClass(const QString &windowClass)
{
    if (windowClass.isEmpty())
        return nullptr;
    ensureLoaded();
    if (const auto it = m_byWmClass.constFind(windowClass); it != m_byWmClass.cend())
        return &m_entries.at(*it);
    const auto it = m_byLowerWmClass.constFind(windowClass.toLower());
    return it == m_byLowerWmClass.cend() ? nullptr : &m_entries.at(*it);
}

const DesktopEntry *DesktopEntryIndex::entryForExecutable(const QString &executablePath)
{
    if (executablePath.isEmpty())
        return nullptr;
    ensureLoaded();
    const QString canonical = QFileInfo(executablePath).canonicalFilePath();
    if (const auto it = m_byProgramPath.constFind(canonical.isEmpty() ? executablePath : canonical);
        it != m_byProgramPath.cend())
        return &m_entries.at(*it);
    const auto it = m_byProgramName.constFind(QFileInfo(executablePath).fileName());
    return it == m_byProgramName.cend() ? nullptr : &m_entries.at(*it);
}

QList<const DesktopEntry *> DesktopEntryIndex::visibleEntries()
{
    ensureLoaded();
    QList<const DesktopEntry *> visible;
    for (const DesktopEntry &entry : std::as_const(m_entries)) {
        if (entry.isNoDisplay())
            continue;
        if (!entry.tryExec().isEmpty() && resolvedProgramPath(entry.tryExec()).isEmpty())
            continue;
        visible << &entry;
    }
    return visible;
}
