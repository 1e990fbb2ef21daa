#include "XdgApplicationsTest.h"

#include <QDir>
#include <QFile>

void XdgApplicationsTest::SetUp()
{
    TamsoTest::SetUp();
    m_savedDataDirs = qgetenv("XDG_DATA_DIRS");
    QDir().mkpath(systemDataDir() + QStringLiteral("/applications"));
    QDir().mkpath(dataHome() + QStringLiteral("/applications"));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(systemDataDir()));
}

void XdgApplicationsTest::TearDown()
{
    if (m_savedDataDirs.isNull())
        qunsetenv("XDG_DATA_DIRS");
    else
        qputenv("XDG_DATA_DIRS", m_savedDataDirs);
    TamsoTest::TearDown();
}

QString XdgApplicationsTest::systemDataDir() const
{
    return tempPath() + QStringLiteral("/system-share");
}

void XdgApplicationsTest::writeDesktopEntry(const QString &id, const QString &body, bool system)
{
    const QString path
        = (system ? systemDataDir() : dataHome()) + QStringLiteral("/applications/") + id + QStringLiteral(".desktop");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(body.toUtf8());
}
