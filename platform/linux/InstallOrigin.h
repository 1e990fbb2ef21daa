#pragma once

#include <QString>

// Who brings the updates of an installed copy of the application. The system's package places a
// marker beside the resource bundle (<prefix>/share/tamso/package-managed next to <prefix>/bin/tamso);
// such an install is the package manager's to update, and the application must never write into it.
// Without the marker (a build tree, a plain `cmake --install`) the copy is not a package's.
class InstallOrigin
{
public:
    InstallOrigin() = delete;

    // Whether the package manager installed the executable at this path.
    static bool isManagedByPackageManager(const QString &executablePath);
    // The same for the executable this process runs.
    static bool isManagedByPackageManager();
};
