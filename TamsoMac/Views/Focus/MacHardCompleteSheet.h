#pragma once

#include <QWidget>

#include <functional>

#include "TamsoMac/Models/HardCompleteSummary.h"

// Stands in for the summary of a completed hard session until it is built: an empty page that names itself.
class MacHardCompleteSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacHardCompleteSheet)

public:
    explicit MacHardCompleteSheet(const HardCompleteSummary &summary, std::function<void()> onClose,
                                  QWidget *parent = nullptr);

    const HardCompleteSummary &summary() const { return m_summary; }
    // What the sheet's own close control runs.
    const std::function<void()> &onClose() const { return m_onClose; }

private:
    HardCompleteSummary m_summary;
    std::function<void()> m_onClose;
};
