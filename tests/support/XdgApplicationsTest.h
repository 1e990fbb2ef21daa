#pragma once

#include <QString>

#include "TestEnvironment.h"

// The private XDG folders of TamsoTest, plus a private "system" data folder in place of $XDG_DATA_DIRS,
// so only the desktop entries a case writes exist.
class XdgApplicationsTest : public TamsoTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString systemDataDir() const;
    // Writes an application entry into the user's (or the system's) applications folder.
    void writeDesktopEntry(const QString &id, const QString &body, bool system = false);

private:
    QByteArray m_savedDataDirs;
};
