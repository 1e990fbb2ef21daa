#pragma once

#include <QString>

#include <optional>

// Scripts sent to a browser to read or close its active tab, and the user's consent to them.
// Reached through Platform::browserScripting().
//
// The engine writes each script's text itself, in the browser family's scripting language, and says
// what the script is for; a platform whose browsers take no scripts answers from the purpose (or
// refuses), so the engine stays the same everywhere. On Linux no browser takes scripts: the layer
// reads the address from the accessibility bus where the browser publishes it and otherwise answers
// Failed, which makes the engine fall back to the window title; it closes no tab (NotCompiled), which
// leaves that to the engine's close-tab keystroke. There the consent is the desktop's accessibility
// switch, and asking for it switches it on.
class BrowserScripting
{
public:
    enum class Action { ReadActiveTabUrl, CloseActiveTab };

    struct Script
    {
        QString browserBundleId;
        Action action = Action::ReadActiveTabUrl;
        QString source;
    };

    struct Result
    {
        enum class Status {
            // The script could not be prepared at all; nothing was sent to the browser.
            NotCompiled,
            // Sent, but the browser refused it, failed, did not answer, or consent is missing.
            Failed,
            Succeeded,
        };
        Status status = Status::Failed;
        // The script's answer when it is text (for a read, the address); a success may carry none.
        std::optional<QString> stringValue;
    };

    enum class Permission {
        Granted,
        Denied,
        NotDetermined,
        // Given, but the browser that runs takes it up only at its next start.
        RestartRequired,
    };

    virtual ~BrowserScripting() = default;

    // Runs the script and waits for the browser's answer: the caller is blocked meanwhile, so the
    // platform bounds the wait. Main thread.
    virtual Result run(const Script &script) = 0;

    // Whether this process may script the browser. With askIfNeeded the desktop may show its consent
    // request and this call waits for the user's answer, so it is then made off the main thread; the
    // implementation must allow that one call from a worker thread.
    virtual Permission automationPermission(const QString &browserBundleId, bool askIfNeeded) = 0;

    // Whether the desktop asks the browser itself, so that the browser must run to be asked about.
    virtual bool needsBrowserRunningToAsk() const { return true; }
};
