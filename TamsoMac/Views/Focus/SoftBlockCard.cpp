#include "TamsoMac/Views/Focus/SoftBlockCard.h"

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
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Views/Focus/FaintPanel.h"
#include "TamsoMac/Views/Focus/FocusActionButton.h"
#include "TamsoMac/Views/Focus/FocusBlockedSummary.h"
#include "TamsoMac/Views/Focus/FocusChipButton.h"
#include "TamsoMac/Views/Focus/FocusModeCard.h"
#include "TamsoMac/Views/Focus/FocusSheetWidgets.h"
#include "TamsoMac/Views/Focus/MacCustomValueButton.h"
#include "TamsoMac/Views/Focus/TamsoModeWindowModel.h"

using GlassPainting::white;

namespace {

// The "info.circle" beside the cost label; it opens the escalation explainer.
class InfoButton final : public QAbstractButton
{
public:
    InfoButton()
    {
        setFixedSize(12, 16);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(tamsoText(QStringLiteral("escalating cost")));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Symbol::paint(&painter, QRectF(0, 4, 12, 12), QStringLiteral("info.circle"), white(isDown() ? 0.7 : 0.4));
    }
};

} // namespace

SoftBlockCard::SoftBlockCard(TamsoModeWindowModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_card(new FocusModeCard(tamsoText(QStringLiteral("soft")), QStringLiteral("hand.raised")))
    , m_customCost(new MacCustomValueButton(
          model->softCostCustom(), model->softCostIsCustom(), TamsoModeWindowModel::softCostMin,
          TamsoModeWindowModel::softCostCap(model->balance()), TamsoModeWindowModel::softCostDefault, QColor(), false))
    , m_customWindow(new MacCustomValueButton(model->softWindowCustom(), model->softWindowIsCustom(),
                                              TamsoModeWindowModel::softWindowMin, TamsoModeWindowModel::softWindowMax,
                                              TamsoModeWindowModel::softWindowDefault, QColor(), false))
    , m_infoButton(new InfoButton)
    , m_hint(new PlainLabel(QString(), appFont(QStringLiteral("Outfit-Regular"), 12), white(0.6),
                            Qt::AlignLeft | Qt::AlignVCenter))
    , m_blocked(new FocusBlockedSummary)
    , m_save(new FocusActionButton(QString(), FocusActionButton::accentStyle(QColor())))
    , m_end(new FocusActionButton(tamsoText(QStringLiteral("end session")), FocusActionButton::quietStyle()))
    , m_start(new FocusActionButton(tamsoText(QStringLiteral("start soft session")),
                                    FocusActionButton::accentStyle(QColor())))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
    QVBoxLayout *content = m_card->contentLayout();

    content->addWidget(FocusSheetWidgets::paragraph(
        tamsoText(QStringLiteral("a pause appears before opening the app — entering costs tokens.")),
        QStringLiteral("Outfit-Regular"), 14, 1.0));

    auto *costLabel = new QHBoxLayout;
    costLabel->setContentsMargins(0, 0, 0, 0);
    costLabel->setSpacing(6);
    costLabel->addWidget(FocusSheetWidgets::pickerLabel(tamsoText(QStringLiteral("entry cost (tokens)"))));
    costLabel->addWidget(m_infoButton);
    costLabel->addStretch(1);
    content->addLayout(costLabel);

    m_costChips = FocusSheetWidgets::amountChips(TamsoModeWindowModel::softCostTiers(model->balance()), this,
                                                 [this](qint64 amount) { m_model->selectSoftCostTier(amount); });
    QList<QWidget *> costRow(m_costChips.begin(), m_costChips.end());
    costRow.append(m_customCost);
    content->addLayout(FocusSheetWidgets::chipRow(costRow));

    content->addWidget(FocusSheetWidgets::pickerLabel(tamsoText(QStringLiteral("session length (minutes)"))));
    QList<std::pair<QString, qint64>> windows;
    for (const qint64 minutes : TamsoModeWindowModel::windowOptions)
        windows.append({QString::number(minutes), minutes});
    m_windowChips
        = FocusSheetWidgets::valueChips(windows, this, [this](qint64 minutes) { m_model->selectSoftWindow(minutes); });
    QList<QWidget *> windowRow(m_windowChips.begin(), m_windowChips.end());
    windowRow.append(m_customWindow);
    content->addLayout(FocusSheetWidgets::chipRow(windowRow));

    auto *hint = new FaintPanel(10, 0.06, 0);
    auto *hintRow = new QHBoxLayout(hint);
    hintRow->setContentsMargins(12, 8, 12, 8);
    hintRow->setSpacing(6);
    hintRow->addWidget(new SymbolView(QStringLiteral("arrow.up.right"), 11, white(0.5)), 0, Qt::AlignVCenter);
    m_hint->setWordWrap(true);
    hintRow->addWidget(m_hint, 1);
    content->addWidget(hint);
    content->addWidget(m_blocked);
    content->addWidget(m_save);
    content->addWidget(m_end);
    content->addWidget(m_start);

    FocusActionButton::Style endStyle = m_end->style();
    endStyle.symbol = QStringLiteral("stop.circle");
    m_end->setStyle(endStyle);
    m_save->setFadesWhenDisabled(false);

    connect(m_customCost, &MacCustomValueButton::valueEdited, m_model, &TamsoModeWindowModel::setSoftCostCustom);
    connect(m_customCost, &MacCustomValueButton::activated, m_model, [this] { m_model->setSoftCostIsCustom(true); });
    connect(m_customWindow, &MacCustomValueButton::valueEdited, m_model, &TamsoModeWindowModel::setSoftWindowCustom);
    connect(m_customWindow, &MacCustomValueButton::activated, m_model,
            [this] { m_model->setSoftWindowIsCustom(true); });
    connect(m_infoButton, &QAbstractButton::clicked, this, [this] { emit escalationInfoRequested(m_infoButton); });
    connect(m_save, &QAbstractButton::clicked, m_model, &TamsoModeWindowModel::commitSoftSave);
    connect(m_end, &QAbstractButton::clicked, this, [this] { m_model->blocker()->activateAwareness(); });
    connect(m_start, &QAbstractButton::clicked, this, [this] {
        m_model->startSoft();
        emit dismissRequested();
    });
}

void SoftBlockCard::refresh(const QColor &auraColor)
{
    const TamsoModeWindowModel &model = *m_model;
    const qint64 balance = model.balance();
    const qint64 cap = TamsoModeWindowModel::softCostCap(balance);
    const QList<qint64> tiers = TamsoModeWindowModel::softCostTiers(balance);
    const bool active = model.isSoftActive();

    m_card->setActive(active);
    m_card->setAuraColor(auraColor);
    m_customCost->setBounds(TamsoModeWindowModel::softCostMin, cap);
    FocusSheetWidgets::showChoice(m_costChips, tiers, model.softCostChoice(), m_customCost, auraColor, active, cap);
    const QList<qint64> windows(TamsoModeWindowModel::windowOptions.begin(), TamsoModeWindowModel::windowOptions.end());
    FocusSheetWidgets::showChoice(m_windowChips, windows, model.softWindowChoice(), m_customWindow, auraColor, active);

    m_hint->setText(TamsoModeWindowModel::escalationHint(model.softCost()));
    m_blocked->setText(model.blockedSummaryText());

    FocusActionButton::Style saveStyle = FocusActionButton::accentStyle(auraColor);
    saveStyle.gloss = false;
    saveStyle.symbol = model.softSaved() ? QStringLiteral("checkmark") : QStringLiteral("square.and.arrow.down");
    m_save->setStyle(saveStyle);
    m_save->setText(model.softSaved() ? tamsoText(QStringLiteral("saved!"))
                                      : tamsoText(QStringLiteral("save settings")));
    m_save->setEnabled(!model.softSaved());
    m_save->setVisible(model.softSaveButtonShown());

    m_end->setVisible(active);
    m_start->setStyle(FocusActionButton::accentStyle(auraColor));
    m_start->setVisible(!active);
    m_start->setEnabled(model.startSoftEnabled());
}
