#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class FocusActionButton;
class FocusBlockedSummary;
class FocusChipButton;
class FocusModeCard;
class MacCustomValueButton;
class PlainLabel;
class QAbstractButton;
class TamsoModeWindowModel;

// The soft-block card of the focus-mode sheet: the entry cost and the unlock window as preset chips
// with a custom value each, the doubling explained, what gets blocked, saving changed settings, and
// starting or ending a soft session.
class SoftBlockCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SoftBlockCard)

public:
    explicit SoftBlockCard(TamsoModeWindowModel *model, QWidget *parent = nullptr);

    // Draws the card from the model and the blocker as they stand.
    void refresh(const QColor &auraColor);

    FocusModeCard *card() const { return m_card; }
    const QList<FocusChipButton *> &costChips() const { return m_costChips; }
    MacCustomValueButton *customCost() const { return m_customCost; }
    const QList<FocusChipButton *> &windowChips() const { return m_windowChips; }
    MacCustomValueButton *customWindow() const { return m_customWindow; }
    QAbstractButton *infoButton() const { return m_infoButton; }
    PlainLabel *escalationHint() const { return m_hint; }
    FocusBlockedSummary *blockedSummary() const { return m_blocked; }
    FocusActionButton *saveButton() const { return m_save; }
    FocusActionButton *endButton() const { return m_end; }
    FocusActionButton *startButton() const { return m_start; }

signals:
    // The info button asks for the escalation explainer next to it.
    void escalationInfoRequested(QWidget *anchor);
    // A soft session started: the sheet closes.
    void dismissRequested();

private:
    TamsoModeWindowModel *m_model;
    FocusModeCard *m_card;
    QList<FocusChipButton *> m_costChips;
    MacCustomValueButton *m_customCost;
    QList<FocusChipButton *> m_windowChips;
    MacCustomValueButton *m_customWindow;
    QAbstractButton *m_infoButton;
    PlainLabel *m_hint;
    FocusBlockedSummary *m_blocked;
    FocusActionButton *m_save;
    FocusActionButton *m_end;
    FocusActionButton *m_start;
};
