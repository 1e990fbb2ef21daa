#include "TamsoMac/Core/SocialSecondsReporter.h"

#include "TamsoMac/Core/MacUsageReporter.h"

namespace {

SocialSecondsReporter *g_reporter = nullptr;

} // namespace

SocialSecondsReporter &SocialSecondsReporter::current()
{
    // The usage reporter is made by the first social second credited.
    return g_reporter ? *g_reporter : *MacUsageReporter::shared();
}

void SocialSecondsReporter::setCurrent(SocialSecondsReporter *reporter)
{
    g_reporter = reporter;
}
