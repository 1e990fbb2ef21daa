#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <ostream>

#include "platform/RunningApplication.h"

// A real browser for end-to-end tests: Debian's Chromium or Firefox ESR with a private profile, no
// first-run pages, no network features, and (unless a test maps names itself) no host name that
// resolves, so only pages on 127.0.0.1 load. Runs on the display and session the environment names.
class TestBrowser
{
public:
    enum class Kind { Chromium, Firefox };

    TestBrowser(Kind kind, QProcessEnvironment environment, QStringList extraArguments = {});
    ~TestBrowser();
    TestBrowser(const TestBrowser &) = delete;
    TestBrowser &operator=(const TestBrowser &) = delete;

    // Whether the browser is installed here.
    static bool isInstalled(Kind kind);
    static QString name(Kind kind);

    Kind kind() const { return m_kind; }
    bool start(const QUrl &url);
    // Opens the address in a new tab of the running browser, as a second start with the same
    // profile does; true when that start handed it over.
    bool openInNewTab(const QUrl &url);
    // Quits (as the desktop asks a program to) and waits; kills it when it does not go.
    void stop();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    ProcessId processId() const { return m_process.processId(); }

private:
    QStringList arguments(const QUrl &url, bool newTab) const;

    Kind m_kind;
    QProcessEnvironment m_environment;
    QStringList m_extraArguments;
    QTemporaryDir m_profile;
    QProcess m_process;
};

inline void PrintTo(TestBrowser::Kind kind, std::ostream *out)
{
    *out << TestBrowser::name(kind).toStdString();
}
