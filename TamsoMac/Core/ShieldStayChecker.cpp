#include "TamsoMac/Core/ShieldStayChecker.h"

namespace {

class NoShield final : public ShieldStayChecker
{
public:
    void checkStayCondition() override { }
};

ShieldStayChecker *g_checker = nullptr;

} // namespace

ShieldStayChecker &ShieldStayChecker::current()
{
    static NoShield standIn;
    return g_checker ? *g_checker : standIn;
}

void ShieldStayChecker::setCurrent(ShieldStayChecker *checker)
{
    g_checker = checker;
}
