#pragma once

#include <QString>

#include <sys/types.h>

// What the kernel says about processes of this machine (through /proc). Used to tell our own
// processes from others: a process id alone can be reused, and a name can be taken by anyone.
class ProcessInfo
{
public:
    // The file this process runs, as the kernel knows it: never the first command-line argument,
    // which any caller can set freely. Empty if it cannot be read.
    static QString executablePath();

    // Whether a live process of this user runs the same executable file as this process.
    static bool runsOurExecutable(pid_t pid);
    // Whether a live process of this user runs the file at that path.
    static bool runsExecutable(pid_t pid, const QString &path);
    // Whether the file at that path is the executable this process runs.
    static bool isOurExecutable(const QString &path);
};
