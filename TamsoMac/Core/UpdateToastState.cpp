#include "TamsoMac/Core/UpdateToastState.h"

UpdateToastState UpdateToastState::downloading(std::optional<double> progress)
{
    return UpdateToastState(Kind::downloading, {}, progress);
}
