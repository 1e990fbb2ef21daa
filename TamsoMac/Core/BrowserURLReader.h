#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

#include "platform/BrowserScripting.h"

// Reads the address of a browser's active tab and closes tabs of blocked sites. A browser that refuses
// a script is left alone for 30 seconds, since every script blocks the main thread until the browser
// answers.
class BrowserURLReader final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrowserURLReader)

public:
    static constexpr std::chrono::milliseconds failureBackoff {30'000};

    BrowserURLReader();
    static BrowserURLReader *shared();

    static const QSet<QString> &safariLike();
    // The Chromium-family browsers that take scripts.
    static const QSet<QString> &chromiumLike();
    // The Firefox-family browsers. They take no scripts, so their tabs close by keystroke, but a
    // platform may still answer the address from elsewhere (Linux: the accessibility bus).
    static const QSet<QString> &firefoxLike();

    // The active tab's address, or none: the browser is of no family above, is in its back-off after
    // a refusal, or answers nothing that reads as an address.
    std::optional<QUrl> activeTabURL(const QString &browserBundleId);
    // Closes the browser's active tab: by script where the browser takes one, otherwise (or when the
    // script fails) by the close-tab keystroke, which is typed only while that browser is in front.
    void closeActiveTab(const QString &browserBundleId);

    // The site of an http or https address: its lower-case host without a leading "www.".
    static std::optional<QString> host(const QUrl &url);
    // The longest base that the host equals or is a subdomain of, else the host itself.
    static QString canonicalDomain(const QString &host, const QSet<QString> &bases);

private:
    std::optional<BrowserScripting::Result> runScript(const QString &source, const QString &browserBundleId,
                                                      BrowserScripting::Action action);

    // Monotonic time of each browser's last refused script.
    QHash<QString, std::chrono::milliseconds> m_lastFailureAt;
};
