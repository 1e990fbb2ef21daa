#pragma once

#include <QWidget>

#include <functional>

#include "TamsoMac/Models/SoftSessionSummary.h"

// Stands in for the summary of an ended soft session until it is built: an empty page that names itself.
class MacSoftSessionSummarySheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacSoftSessionSummarySheet)

public:
    explicit MacSoftSessionSummarySheet(const SoftSessionSummary &summary, std::function<void()> onClose,
                                        QWidget *parent = nullptr);

    const SoftSessionSummary &summary() const { return m_summary; }
    // What the sheet's own close control runs.
    const std::function<void()> &onClose() const { return m_onClose; }

private:
    SoftSessionSummary m_summary;
    std::function<void()> m_onClose;
};
