#pragma once

#include <QObject>

#include <optional>

#include "TamsoMac/Models/HardCompleteSummary.h"
#include "TamsoMac/Models/HardSurrenderSummary.h"
#include "TamsoMac/Models/SoftSessionSummary.h"

// Where the blocker leaves the summary of every ended session and the main window picks it up as a
// sheet. One summary of each kind is held at a time; a newer one of the same kind replaces it, the
// kinds never touch each other, and only the sheet's own close clears one.
class SessionSummaryWindowManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SessionSummaryWindowManager)

public:
    SessionSummaryWindowManager();
    static SessionSummaryWindowManager *shared();

    const std::optional<SoftSessionSummary> &softSummary() const { return m_softSummary; }
    const std::optional<HardCompleteSummary> &hardSummary() const { return m_hardSummary; }
    const std::optional<HardSurrenderSummary> &surrenderSummary() const { return m_surrenderSummary; }

    // Each publishes its summary on a later turn of the event loop, after the operation that ended the
    // session has finished, and then brings the application to the front.
    void showSoft(const SoftSessionSummary &summary);
    void showHard(const HardCompleteSummary &summary);
    void showSurrender(const HardSurrenderSummary &summary);

    // The sheets' close: none clears that kind only.
    void setSoftSummary(const std::optional<SoftSessionSummary> &summary);
    void setHardSummary(const std::optional<HardCompleteSummary> &summary);
    void setSurrenderSummary(const std::optional<HardSurrenderSummary> &summary);

signals:
    void softSummaryChanged();
    void hardSummaryChanged();
    void surrenderSummaryChanged();

private:
    template<typename Summary>
    void publishLater(std::optional<Summary> SessionSummaryWindowManager::*slot,
                      void (SessionSummaryWindowManager::*changed)(), const Summary &summary);

    std::optional<SoftSessionSummary> m_softSummary;
    std::optional<HardCompleteSummary> m_hardSummary;
    std::optional<HardSurrenderSummary> m_surrenderSummary;
};
