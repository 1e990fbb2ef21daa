#include "TamsoMac/Core/SessionSummaryWindowManager.h"

#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "platform/SharedInstances.h"
#include "platform/Workspace.h"

SessionSummaryWindowManager::SessionSummaryWindowManager() = default;

SessionSummaryWindowManager *SessionSummaryWindowManager::shared()
{
    return SharedInstances::get<SessionSummaryWindowManager>();
}

template<typename Summary>
void SessionSummaryWindowManager::publishLater(std::optional<Summary> SessionSummaryWindowManager::*slot,
                                               void (SessionSummaryWindowManager::*changed)(), const Summary &summary)
{
    Scheduler::current().post(this, [this, slot, changed, summary] {
        this->*slot = summary;
        emit(this->*changed)();
        // A hard session's end timer fires whatever the user is doing: the summary must be seen.
        Platform::workspace().activateThisApplication();
    });
}

void SessionSummaryWindowManager::showSoft(const SoftSessionSummary &summary)
{
    publishLater(&SessionSummaryWindowManager::m_softSummary, &SessionSummaryWindowManager::softSummaryChanged,
                 summary);
}

void SessionSummaryWindowManager::showHard(const HardCompleteSummary &summary)
{
    publishLater(&SessionSummaryWindowManager::m_hardSummary, &SessionSummaryWindowManager::hardSummaryChanged,
                 summary);
}

void SessionSummaryWindowManager::showSurrender(const HardSurrenderSummary &summary)
{
    publishLater(&SessionSummaryWindowManager::m_surrenderSummary,
                 &SessionSummaryWindowManager::surrenderSummaryChanged, summary);
}

void SessionSummaryWindowManager::setSoftSummary(const std::optional<SoftSessionSummary> &summary)
{
    m_softSummary = summary;
    emit softSummaryChanged();
}

void SessionSummaryWindowManager::setHardSummary(const std::optional<HardCompleteSummary> &summary)
{
    m_hardSummary = summary;
    emit hardSummaryChanged();
}

void SessionSummaryWindowManager::setSurrenderSummary(const std::optional<HardSurrenderSummary> &summary)
{
    m_surrenderSummary = summary;
    emit surrenderSummaryChanged();
}
