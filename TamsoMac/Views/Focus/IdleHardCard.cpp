#include "TamsoMac/Views/Focus/IdleHardCard.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/NumberFormat.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Views/Focus/FaintPanel.h"
#include "TamsoMac/Views/Focus/FocusBlockedSummary.h"
#include "TamsoMac/Views/Focus/FocusChipButton.h"
#include "TamsoMac/Views/Focus/FocusModeCard.h"
#include "TamsoMac/Views/Focus/FocusSheetWidgets.h"
#include "TamsoMac/Views/Focus/MacCustomValueButton.h"
#include "TamsoMac/Views/Focus/SlideToLockControl.h"
#include "TamsoMac/Views/Focus/TamsoModeWindowModel.h"

using GlassPainting::white;

namespace {

const QStringList kCommitIcons = {QStringLiteral("lock.fill"), QStringLiteral("hourglass"),
                                  QStringLiteral("creditcard.fill"), QStringLiteral("checkmark.seal.fill")};

// A chip row: the presets, then the custom editor.
QList<QWidget *> rowWith(const QList<FocusChipButton *> &chips, QWidget *custom)
{
    QList<QWidget *> row(chips.begin(), chips.end());
    row.append(custom);
    return row;
}

} // namespace

QStringList IdleHardCard::commitLines(qint64 stake, qint64 durationMinutes, qint64 bonusPercent)
{
    QStringList lines;
    lines << tamsoText(QStringLiteral("block your selected apps"));
    lines << tamsoText(QStringLiteral("for %@"), TamsoModeWindowModel::formatDuration(durationMinutes));
    lines << tamsoText(QStringLiteral("lock %@ tokens — gone if you release"), thinSpaced(stake));
    if (bonusPercent <= 0)
        lines << tamsoText(QStringLiteral("hold to the end — your %@ tokens come back"), thinSpaced(stake));
    else
        lines << tamsoText(QStringLiteral("hold and earn %@ tokens (+%lld% bonus)"),
                           thinSpaced(AppBlocker::hardPayout(stake, bonusPercent)), bonusPercent);
    return lines;
}

IdleHardCard::IdleHardCard(TamsoModeWindowModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_card(new FocusModeCard(tamsoText(QStringLiteral("hard")), QStringLiteral("lock.fill")))
    , m_customStake(new MacCustomValueButton(model->hardStakeCustom(), model->hardStakeIsCustom(),
                                             TamsoModeWindowModel::hardStakeMin,
                                             TamsoModeWindowModel::hardStakeMax(model->balance()),
                                             TamsoModeWindowModel::hardStakeDefault, QColor(), false))
    , m_customDuration(new MacCustomValueButton(
          model->hardDurationCustom(), model->hardDurationIsCustom(), TamsoModeWindowModel::hardDurationMin,
          TamsoModeWindowModel::hardDurationMax, TamsoModeWindowModel::hardDurationDefault, QColor(), false))
    , m_blocked(new FocusBlockedSummary)
    , m_slide(new SlideToLockControl(QColor(), 0, {}))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
    QVBoxLayout *content = m_card->contentLayout();

    content->addWidget(FocusSheetWidgets::paragraph(
        tamsoText(QStringLiteral("commit tokens to lock your apps. hold to the end — get them back with a bonus.")),
        QStringLiteral("Outfit-Regular"), 14, 1.0));

    content->addWidget(FocusSheetWidgets::pickerLabel(tamsoText(QStringLiteral("commit (tokens)"))));
    m_stakeChips = FocusSheetWidgets::amountChips(TamsoModeWindowModel::hardStakeTiers(model->balance()), this,
                                                  [this](qint64 amount) { m_model->selectHardStake(amount); });
    content->addLayout(FocusSheetWidgets::chipRow(rowWith(m_stakeChips, m_customStake)));

    content->addWidget(FocusSheetWidgets::pickerLabel(tamsoText(QStringLiteral("duration"))));
    QList<std::pair<QString, qint64>> durations;
    for (const qint64 minutes : TamsoModeWindowModel::durationOptions)
        durations.append({TamsoModeWindowModel::formatDuration(minutes), minutes});
    m_durationChips = FocusSheetWidgets::valueChips(durations, this,
                                                    [this](qint64 minutes) { m_model->selectHardDuration(minutes); });
    content->addLayout(FocusSheetWidgets::chipRow(rowWith(m_durationChips, m_customDuration)));

    auto *panel = new FaintPanel(14, 0.05, 0.10);
    auto *rows = new QVBoxLayout(panel);
    rows->setContentsMargins(14, 14, 14, 14);
    rows->setSpacing(10);
    for (const QString &icon : kCommitIcons) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        // The symbol sits centred in an 18-point column, so the texts line up.
        auto *box = new QWidget;
        box->setFixedWidth(18);
        box->setAttribute(Qt::WA_TranslucentBackground);
        auto *boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        auto *symbol = new SymbolView(icon, 12, QColor());
        boxLayout->addWidget(symbol, 0, Qt::AlignCenter);
        m_commitIcons.append(symbol);
        auto *label = new PlainLabel(QString(), appFont(QStringLiteral("Outfit-Regular"), 13), white(0.85),
                                     Qt::AlignLeft | Qt::AlignVCenter);
        label->setWordWrap(true);
        m_commitLines.append(label);
        row->addWidget(box, 0, Qt::AlignVCenter);
        row->addWidget(label, 1, Qt::AlignVCenter);
        rows->addLayout(row);
    }
    content->addWidget(panel);
    content->addWidget(m_blocked);
    content->addWidget(m_slide);

    connect(m_customStake, &MacCustomValueButton::valueEdited, m_model, &TamsoModeWindowModel::setHardStakeCustom);
    connect(m_customStake, &MacCustomValueButton::activated, m_model, [this] { m_model->setHardStakeIsCustom(true); });
    connect(m_customDuration, &MacCustomValueButton::valueEdited, m_model,
            &TamsoModeWindowModel::setHardDurationCustom);
    connect(m_customDuration, &MacCustomValueButton::activated, m_model,
            [this] { m_model->setHardDurationIsCustom(true); });
    m_slide->setOnConfirm([this] {
        const bool started = m_model->startHard();
        if (started)
            emit this->started();
        return started;
    });
}

QStringList IdleHardCard::shownCommitLines() const
{
    QStringList lines;
    for (const PlainLabel *label : m_commitLines)
        lines << label->text();
    return lines;
}

void IdleHardCard::refresh(const QColor &auraColor)
{
    const TamsoModeWindowModel &model = *m_model;
    const qint64 balance = model.balance();
    const QList<qint64> tiers = TamsoModeWindowModel::hardStakeTiers(balance);

    m_card->setAuraColor(auraColor);
    m_customStake->setBounds(TamsoModeWindowModel::hardStakeMin, TamsoModeWindowModel::hardStakeMax(balance));
    FocusSheetWidgets::showChoice(m_stakeChips, tiers, model.hardStakeChoice(), m_customStake, auraColor, false,
                                  balance);
    const QList<qint64> durations(TamsoModeWindowModel::durationOptions.begin(),
                                  TamsoModeWindowModel::durationOptions.end());
    FocusSheetWidgets::showChoice(m_durationChips, durations, model.hardDurationChoice(), m_customDuration, auraColor,
                                  false);

    const qint64 bonus = model.hardBonusPercent();
    const QStringList lines = commitLines(model.hardStake(), model.hardDuration(), bonus);
    for (qsizetype i = 0; i < m_commitLines.size(); ++i) {
        m_commitLines[i]->setText(lines.value(i));
        m_commitIcons[i]->setColor(auraColor);
    }
    m_blocked->setText(model.blockedSummaryText());

    m_slide->setAuraColor(auraColor);
    m_slide->setBonusPercent(bonus);
    m_slide->setEnabled(model.slideEnabled());
}
