#pragma once

#include <QString>

#include <optional>

// Where this copy of the application lives, and whether the self-updater may replace it. An installed
// copy has the layout <prefix>/bin/<executable> with its resources in <prefix>/share/tamso. The
// updater writes only into such a copy that the user owns: the executable, its folder and the
// resources all belong to the user and can be written. A copy the package manager installed (see
// InstallOrigin; its files belong to root) or one run from a build
// tree is updated by whoever made it.
class InstallTree
{
public:
    enum class Kind { userOwned, packageManaged, notInstalled };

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
    // Whether an unpacked version has what this copy needs: the executable under bin/ and the
    // resources folder. None when it has, else what is missing.
    std::optional<QString> checkStaged(const QString &staged) const;
    // Puts a staged version in place of this one: the resources folder is exchanged with the staged
    // one in one step, then the executable is replaced in one rename (undoing the first step when the
    // second fails). The old files end up in the staging folder. None on success, else why not.
    std::optional<QString> swapIn(const QString &staged) const;

private:
    Kind m_kind = Kind::notInstalled;
    QString m_prefix;
    QString m_executable;
    QString m_resources;
};
