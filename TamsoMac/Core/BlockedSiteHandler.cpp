#include "TamsoMac/Core/BlockedSiteHandler.h"

namespace {

class NoBlocking final : public BlockedSiteHandler
{
public:
    QSet<QString> allBlockedDomains() const override { return {}; }
    void handleBlockedDomain(const QString &, const QString &) override { }
};

BlockedSiteHandler *g_handler = nullptr;

} // namespace

BlockedSiteHandler &BlockedSiteHandler::current()
{
    static NoBlocking standIn;
    return g_handler ? *g_handler : standIn;
}

void BlockedSiteHandler::setCurrent(BlockedSiteHandler *handler)
{
    g_handler = handler;
}
