#pragma once

#include <QSet>
#include <QString>

// The supported browsers and the site guessing from window titles. For now only the built-in social
// sites, which the tracked selection starts from; the rest comes with the tracking work.
class BrowserTracker
{
public:
    // The 16 built-in social sites as bare lower-case domains: the first-run tracked sites and the
    // site pickers' suggestions.
    static const QSet<QString> &socialDomains();
};
