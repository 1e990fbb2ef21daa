#pragma once

#include <QSet>
#include <QString>

// What the usage tracker needs of the blocker: the sites it blocks (so a subdomain of one is booked
// as that site) and a word each time the frontmost browser shows another site.
//
// The blocker answers through current(); until it is wired in, a stand-in blocks nothing. Tests
// install a recorder with setCurrent().
class BlockedSiteHandler
{
public:
    virtual ~BlockedSiteHandler() = default;

    // Every site the blocker blocks now, bare domains.
    virtual QSet<QString> allBlockedDomains() const = 0;
    // The frontmost browser now shows this site; the blocker decides whether to shield it.
    virtual void handleBlockedDomain(const QString &domain, const QString &browserBundleId) = 0;

    static BlockedSiteHandler &current();
    // Not owned; nullptr restores the default.
    static void setCurrent(BlockedSiteHandler *handler);
};
