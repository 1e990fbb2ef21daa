#include "TamsoMac/Core/ShieldStayChecker.h"

namespace {

class NoShield final : public ShieldStayChecker
{
public:
    void checkStayCondition() override { }
};

ShieldStayChecker *g_override = nullptr;

} // namespace

ShieldStayChecker &ShieldStayChecker::current()
{
    static NoShield standIn;
    return g_override ? *g_override : standIn;
}

void ShieldStayChecker::setCurrent(ShieldStayChecker *checker)
{
    g_override = checker;
}
