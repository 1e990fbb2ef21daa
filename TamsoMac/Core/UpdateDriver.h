#pragma once

#include <QString>

#include <functional>

#include "TamsoMac/Core/UpdateFeed.h"

// Everything the self-updater shows or asks on its way through a check, a download and an install:
// the updater decides what happens next and calls its driver for each piece of user interface. Every
// call comes on the main thread; an action or reply handed over may be called once, at any later time.
class UpdateDriver
{
public:
    enum class Choice { install, dismiss };
    using Reply = std::function<void(Choice choice)>;
    using Action = std::function<void()>;

    virtual ~UpdateDriver() = default;

    // A check the user asked for has begun.
    virtual void userCheckStarted(Action cancel) = 0;
    // A newer release is there; the reply says whether to install it.
    virtual void updateFound(const UpdateFeed &update, Reply reply) = 0;
    virtual void noUpdateFound(Action acknowledge) = 0;
    // The check, the download, the verification or the install failed; description is our own text.
    virtual void updaterFailed(const QString &description, Action acknowledge) = 0;

    virtual void downloadStarted(Action cancel) = 0;
    virtual void downloadLengthKnown(quint64 bytes) = 0;
    virtual void downloadReceived(quint64 bytes) = 0;
    virtual void extractionStarted() = 0;
    virtual void extractionProgress(double fraction) = 0;

    // The release is verified and unpacked; the reply says whether to put it in place now.
    virtual void readyToInstall(Reply reply) = 0;
    // The install waits for the hard session: the app may not quit before it ends.
    virtual void installWaitsForSession() = 0;
    virtual void installing(bool applicationTerminated, Action retryTermination) = 0;
    // The new version is in place; the app starts it once the acknowledgement comes.
    virtual void installedAndRelaunching(bool relaunched, Action acknowledge) = 0;
    // The updater gave up on the release found (the user chose "later").
    virtual void installationDismissed() = 0;

    // A check the user asked for in a copy that the updater may not write into.
    virtual void updatesManagedElsewhere(Action acknowledge) = 0;
};
