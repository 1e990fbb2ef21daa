#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <optional>

// The supported browsers, the built-in social sites, and the guess of a browser's site from its
// window title, for when no address can be read. A site is a bare lower-case domain without "www.",
// or "other" for a page that names no known site.
class BrowserTracker
{
public:
    // The browsers the tracker watches.
    static const QSet<QString> &browserBundleIds();
    // The 16 built-in social sites as bare lower-case domains: the first-run tracked sites and the
    // site pickers' suggestions.
    static const QSet<QString> &socialDomains();

    // The endings browsers append to page titles, in the order they are tried.
    static const QList<QString> &browserSuffixes();
    // Title keywords and the site each names, in the order they are tried.
    static const QList<QPair<QString, QString>> &domainPatterns();

    // The focused window's title, or none (no window, or no permission to read it).
    static std::optional<QString> getActiveWindowTitle();

    // The site a browser window's title names: a built-in keyword first, then one of the user's own
    // sites, else "other"; none for a title without a page (blank, "New Tab", "Start Page") and for
    // an application that is not a supported browser.
    static std::optional<QString> extractSite(const QString &windowTitle, const QString &browserBundleId);
    static std::optional<QString> extractSite(const QString &windowTitle, const QString &browserBundleId,
                                              const QSet<QString> &customDomains);
};
