#include "TamsoMac/Views/Focus/MacHardCompleteSheet.h"

#include <QVBoxLayout>

#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/Saturating.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Views/Focus/SummaryDetailRow.h"
#include "TamsoMac/Views/Focus/SummaryDetailsCard.h"
#include "TamsoMac/Views/Focus/SummaryPanel.h"

const QColor MacHardCompleteSheet::hardGlowColor = Qt::white;

QString MacHardCompleteSheet::bonusFigure(const HardCompleteSummary &summary)
{
    return QStringLiteral("+") + QString::number(Saturating::subtract(summary.earned, summary.stake));
}

QString MacHardCompleteSheet::bonusTitle(const HardCompleteSummary &summary)
{
    return QStringLiteral("+") + QString::number(summary.bonusPercent) + QStringLiteral("% ")
        + tamsoText(QStringLiteral("bonus"));
}

std::pair<QString, QString> MacHardCompleteSheet::lengthHint(const HardCompleteSummary &summary)
{
    if (summary.bonusPercent < maximumBonusPercent)
        return {tamsoText(QStringLiteral("longer = bigger")),
                tamsoText(QStringLiteral("longer sessions earn higher bonuses (up to +70%)"))};
    return {tamsoText(QStringLiteral("max bonus reached")),
            tamsoText(QStringLiteral("you held a full-day pact — that's the cap"))};
}

MacHardCompleteSheet::MacHardCompleteSheet(const HardCompleteSummary &summary, std::function<void()> onClose,
                                           QWidget *parent)
    : SessionSummarySheet(
        {{appFont(QStringLiteral("InstrumentSerif-Italic"), 28),
          tamsoText(QStringLiteral("hard")) + QStringLiteral(" ")},
         {appFont(QStringLiteral("InstrumentSerif-Regular"), 28), tamsoText(QStringLiteral("complete"))}},
        tamsoText(QStringLiteral("you stayed focused the entire time")), QStringLiteral("icon_hard_complete"),
        hardGlowColor, std::move(onClose), parent)
    , m_summary(summary)
{
    setObjectName(QStringLiteral("MacHardCompleteSheet"));

    auto *hero = new SummaryPanel(SummaryPanel::Kind::hero);
    auto *heroColumn = new QVBoxLayout(hero);
    heroColumn->setContentsMargins(16, 24, 16, 24);
    heroColumn->setSpacing(16);
    heroColumn->addWidget(figureBlock(summary.durationString(), 42, tamsoText(QStringLiteral("locked in")), 12));
    heroColumn->addWidget(figureRow(QString::number(summary.stake), tamsoText(QStringLiteral("committed")),
                                    bonusFigure(summary), tamsoText(QStringLiteral("bonus")), 24, &m_bonusFigure));
    addSection(hero);

    const auto [hintTitle, hintBody] = lengthHint(summary);
    addSection(new SummaryDetailsCard(
        {new SummaryDetailRow(QStringLiteral("sparkles"), bonusTitle(summary),
                              tamsoText(QStringLiteral("earned on top of your %lld staked"), summary.stake)),
         new SummaryDetailRow(QStringLiteral("flame.fill"), hintTitle, hintBody)}));
    applyAura(summaryAuraColor());
}

void MacHardCompleteSheet::applyAura(const QColor &aura)
{
    if (m_bonusFigure)
        m_bonusFigure->setColor(aura);
}
