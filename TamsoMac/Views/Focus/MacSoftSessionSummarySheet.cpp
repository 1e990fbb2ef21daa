#include "TamsoMac/Views/Focus/MacSoftSessionSummarySheet.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Views/Focus/FocusSheetWidgets.h"
#include "TamsoMac/Views/Focus/SummaryDetailRow.h"
#include "TamsoMac/Views/Focus/SummaryDetailsCard.h"
#include "TamsoMac/Views/Focus/SummaryPanel.h"

const QColor MacSoftSessionSummarySheet::softGlowColor = QColor::fromRgbF(0.3f, 0.85f, 0.9f);

MacSoftSessionSummarySheet::Feedback MacSoftSessionSummarySheet::feedbackMessage(qint64 opensToday)
{
    if (opensToday == 0)
        return {QStringLiteral("✦"),
                tamsoText(QStringLiteral("perfect session — zero impulses. your awareness is sharp."))};
    if (opensToday == 1)
        return {QStringLiteral("○"),
                tamsoText(QStringLiteral("just one slip — strong awareness. you're building real control."))};
    if (opensToday == 2 || opensToday == 3)
        return {
            QStringLiteral("◑"),
            tamsoText(QStringLiteral("you caught yourself early — that's progress. each session makes you stronger."))};
    return {QStringLiteral("◐"),
            tamsoText(QStringLiteral("every session builds your focus muscle. showing up is what matters."))};
}

QString MacSoftSessionSummarySheet::costEscalationBody(const SoftSessionSummary &summary)
{
    return QString::number(summary.baseCost) + QStringLiteral(" → ")
        + tamsoCountText(QStringLiteral("%lld token"), QStringLiteral("%lld tokens"), summary.tokensSpent)
        + QStringLiteral(" (")
        + tamsoCountText(QStringLiteral("%lld open"), QStringLiteral("%lld opens"), summary.opensToday)
        + QStringLiteral(")");
}

MacSoftSessionSummarySheet::MacSoftSessionSummarySheet(const SoftSessionSummary &summary, std::function<void()> onClose,
                                                       QWidget *parent)
    : SessionSummarySheet(
        {{appFont(QStringLiteral("InstrumentSerif-Italic"), 28),
          tamsoText(QStringLiteral("soft")) + QStringLiteral(" ")},
         {appFont(QStringLiteral("InstrumentSerif-Regular"), 28), tamsoText(QStringLiteral("recap"))}},
        tamsoText(QStringLiteral("here's how today went")), QStringLiteral("icon_soft_recap"), softGlowColor,
        std::move(onClose), parent)
    , m_summary(summary)
{
    setObjectName(QStringLiteral("MacSoftSessionSummarySheet"));

    auto *hero = new SummaryPanel(SummaryPanel::Kind::hero);
    auto *heroColumn = new QVBoxLayout(hero);
    heroColumn->setContentsMargins(16, 24, 16, 24);
    heroColumn->setSpacing(16);
    if (showsDuration())
        heroColumn->addWidget(figureBlock(summaryFormatDuration(summary.sessionMinutes), 42,
                                          tamsoText(QStringLiteral("protected this session")), 12));
    heroColumn->addWidget(figureRow(
        QString::number(summary.opensToday),
        tamsoCountText(QStringLiteral("open"), QStringLiteral("opens"), summary.opensToday),
        QString::number(summary.tokensSpent),
        tamsoCountText(QStringLiteral("token spent"), QStringLiteral("tokens spent"), summary.tokensSpent), 28));
    addSection(hero);

    const Feedback feedback = feedbackMessage(summary.opensToday);
    auto *card = new SummaryPanel(SummaryPanel::Kind::feedback);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    QFont glyphFont = QApplication::font();
    glyphFont.setPixelSize(16);
    auto *glyph = new PlainLabel(feedback.emoji, glyphFont, Qt::white, Qt::AlignHCenter | Qt::AlignTop);
    glyph->setFixedWidth(22);
    row->addWidget(glyph, 0, Qt::AlignTop);
    auto *message = new PlainLabel(feedback.text, appFont(QStringLiteral("InstrumentSerif-Italic"), 15), Qt::white,
                                   Qt::AlignLeft | Qt::AlignTop);
    message->setWordWrap(true);
    row->addWidget(message, 1);
    addSection(card);

    if (showsDetails())
        addSection(new SummaryDetailsCard(
            {new SummaryDetailRow(QStringLiteral("arrow.up.right"), tamsoText(QStringLiteral("cost escalation")),
                                  costEscalationBody(summary))}));
}
