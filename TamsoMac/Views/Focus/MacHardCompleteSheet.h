#pragma once

#include <utility>

#include "TamsoMac/Models/HardCompleteSummary.h"
#include "TamsoMac/Views/Focus/SessionSummarySheet.h"

class PlainLabel;

// The summary of a hard session held to its end: how long it was locked in, the stake and the bonus
// on top, and whether a longer session would have earned more.
class MacHardCompleteSheet final : public SessionSummarySheet
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacHardCompleteSheet)

public:
    static const QColor hardGlowColor;
    // From this bonus on the hint says the cap is reached.
    static constexpr qint64 maximumBonusPercent = 70;

    // "+35" (the tokens earned over the stake), and the first row's title "+35% bonus".
    static QString bonusFigure(const HardCompleteSummary &summary);
    static QString bonusTitle(const HardCompleteSummary &summary);
    // The second row: how longer sessions pay, or that this one reached the cap.
    static std::pair<QString, QString> lengthHint(const HardCompleteSummary &summary);

    MacHardCompleteSheet(const HardCompleteSummary &summary, std::function<void()> onClose, QWidget *parent = nullptr);

    const HardCompleteSummary &summary() const { return m_summary; }

protected:
    void applyAura(const QColor &aura) override;

private:
    HardCompleteSummary m_summary;
    PlainLabel *m_bonusFigure = nullptr;
};
