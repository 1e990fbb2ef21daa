#include "TamsoMac/Views/Focus/IdleHardCard.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/NumberFormat.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Views/Focus/FocusBlockedSummary.h"
#include "TamsoMac/Views/Focus/FocusChipButton.h"
#include "TamsoMac/Views/Focus/FocusModeCard.h"
#include "TamsoMac/Views/Focus/FocusSheetPieces.h"
#include "TamsoMac/Views/Focus/MacCustomValueButton.h"
#include "TamsoMac/Views/Focus/SlideToLockControl.h"
#include "TamsoMac/Views/Focus/TamsoModeWindowModel.h"

using GlassPainting::white;

namespace {

const QStringList kCommitIcons = {QStringLiteral("lock.fill"), QStringLiteral("hourglass"),
                                  QStringLiteral("creditcard.fill"), QStringLiteral("checkmark.seal.fill")};

// The commitment summary's faint rounded panel.
class CommitPanel final : public QWidget
{
public:
    CommitPanel() { setAttribute(Qt::WA_TranslucentBackground); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area(rect());
        painter.fillPath(GlassPainting::continuousRoundedRect(area, 14), white(0.05));
        painter.setPen(QPen(white(0.10), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(GlassPainting::continuousRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 13.5));
    }
};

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

    content->addWidget(FocusSheetPieces::paragraph(
        tamsoText(QStringLiteral("commit tokens to lock your apps. hold to the end — get them back with a bonus.")),
        QStringLiteral("Outfit-Regular"), 14, 1.0));

    content->addWidget(FocusSheetPieces::pickerLabel(tamsoText(QStringLiteral("commit (tokens)"))));
    QList<QWidget *> stakeRow;
    for (const qint64 amount : TamsoModeWindowModel::hardStakeTiers(model->balance())) {
        auto *chip = new FocusChipButton(amount);
        connect(chip, &QAbstractButton::clicked, this, [this, chip] {
            if (!chip->isDimmed())
                m_model->selectHardStake(*chip->amount());
        });
        m_stakeChips.append(chip);
        stakeRow.append(chip);
    }
    stakeRow.append(m_customStake);
    content->addLayout(FocusSheetPieces::chipRow(stakeRow));

    content->addWidget(FocusSheetPieces::pickerLabel(tamsoText(QStringLiteral("duration"))));
    QList<QWidget *> durationRow;
    for (const qint64 minutes : TamsoModeWindowModel::durationOptions) {
        auto *chip = new FocusChipButton(TamsoModeWindowModel::formatDuration(minutes));
        connect(chip, &QAbstractButton::clicked, this, [this, minutes] { m_model->selectHardDuration(minutes); });
        m_durationChips.append(chip);
        durationRow.append(chip);
    }
    durationRow.append(m_customDuration);
    content->addLayout(FocusSheetPieces::chipRow(durationRow));

    auto *panel = new CommitPanel;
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
    for (qsizetype i = 0; i < m_stakeChips.size(); ++i) {
        FocusChipButton *chip = m_stakeChips[i];
        chip->setAmount(tiers[i]);
        chip->setSelected(!model.hardStakeIsCustom() && model.hardStake() == tiers[i]);
        chip->setDimmed(tiers[i] > balance);
        chip->setAuraColor(auraColor);
    }
    m_customStake->setBounds(TamsoModeWindowModel::hardStakeMin, TamsoModeWindowModel::hardStakeMax(balance));
    m_customStake->setValue(model.hardStakeCustom());
    m_customStake->setActive(model.hardStakeIsCustom());
    m_customStake->setAuraColor(auraColor);

    for (qsizetype i = 0; i < m_durationChips.size(); ++i) {
        FocusChipButton *chip = m_durationChips[i];
        chip->setSelected(!model.hardDurationIsCustom()
                          && model.hardDuration() == TamsoModeWindowModel::durationOptions[size_t(i)]);
        chip->setAuraColor(auraColor);
    }
    m_customDuration->setValue(model.hardDurationCustom());
    m_customDuration->setActive(model.hardDurationIsCustom());
    m_customDuration->setAuraColor(auraColor);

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
