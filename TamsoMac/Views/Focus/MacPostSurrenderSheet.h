#pragma once

#include <QWidget>

#include <functional>

#include "TamsoMac/Models/HardSurrenderSummary.h"

// Stands in for the summary of a surrendered or released hard session until it is built: an empty page that names
// itself.
class MacPostSurrenderSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacPostSurrenderSheet)

public:
    explicit MacPostSurrenderSheet(const HardSurrenderSummary &summary, std::function<void()> onClose,
                                   QWidget *parent = nullptr);

    const HardSurrenderSummary &summary() const { return m_summary; }
    // What the sheet's own close control runs.
    const std::function<void()> &onClose() const { return m_onClose; }

private:
    HardSurrenderSummary m_summary;
    std::function<void()> m_onClose;
};
