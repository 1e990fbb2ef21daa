#pragma once

#include "TamsoMac/Models/HardSurrenderSummary.h"
#include "TamsoMac/Views/Focus/SessionSummarySheet.h"

// The summary of a hard session surrendered or released early: how far it got as a ring, how long it
// was held, what it cost, and that a fresh start is always there.
class MacPostSurrenderSheet final : public SessionSummarySheet
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacPostSurrenderSheet)

public:
    static const QColor hardGlowColor;

    // The ring's figure: the share held as a whole percentage, "64%".
    static QString percentText(double progressFraction);
    // "12 500 tokens gone".
    static QString lossTitle(const HardSurrenderSummary &summary);

    MacPostSurrenderSheet(const HardSurrenderSummary &summary, std::function<void()> onClose,
                          QWidget *parent = nullptr);

    const HardSurrenderSummary &summary() const { return m_summary; }

private:
    HardSurrenderSummary m_summary;
};
