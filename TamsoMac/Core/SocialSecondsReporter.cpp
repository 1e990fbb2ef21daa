#include "TamsoMac/Core/SocialSecondsReporter.h"

namespace {

class NoReporting final : public SocialSecondsReporter
{
public:
    void add(double) override { }
};

SocialSecondsReporter *g_override = nullptr;

} // namespace

SocialSecondsReporter &SocialSecondsReporter::current()
{
    static NoReporting standIn;
    return g_override ? *g_override : standIn;
}

void SocialSecondsReporter::setCurrent(SocialSecondsReporter *reporter)
{
    g_override = reporter;
}
