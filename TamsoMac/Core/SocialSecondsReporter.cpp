#include "TamsoMac/Core/SocialSecondsReporter.h"

#include "TamsoMac/Core/MacUsageReporter.h"

namespace {

SocialSecondsReporter *g_override = nullptr;

} // namespace

SocialSecondsReporter &SocialSecondsReporter::current()
{
    // The usage reporter is made by the first social second credited.
    return g_override ? *g_override : *MacUsageReporter::shared();
}

void SocialSecondsReporter::setCurrent(SocialSecondsReporter *reporter)
{
    g_override = reporter;
}
