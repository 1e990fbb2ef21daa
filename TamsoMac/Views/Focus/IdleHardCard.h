#pragma once

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

class FocusBlockedSummary;
class FocusChipButton;
class FocusModeCard;
class MacCustomValueButton;
class PlainLabel;
class SlideToLockControl;
class SymbolView;
class TamsoModeWindowModel;

// The hard-block card while no session runs: a stake and a length as preset chips with a custom value
// each, a summary of the commitment and its payout, what gets blocked, and the slide that starts it.
class IdleHardCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IdleHardCard)

public:
    explicit IdleHardCard(TamsoModeWindowModel *model, QWidget *parent = nullptr);

    // The four lines of the commitment summary for a stake, a length and its bonus.
    static QStringList commitLines(qint64 stake, qint64 durationMinutes, qint64 bonusPercent);

    void refresh(const QColor &auraColor);

    FocusModeCard *card() const { return m_card; }
    const QList<FocusChipButton *> &stakeChips() const { return m_stakeChips; }
    MacCustomValueButton *customStake() const { return m_customStake; }
    const QList<FocusChipButton *> &durationChips() const { return m_durationChips; }
    MacCustomValueButton *customDuration() const { return m_customDuration; }
    QStringList shownCommitLines() const;
    FocusBlockedSummary *blockedSummary() const { return m_blocked; }
    SlideToLockControl *slide() const { return m_slide; }

signals:
    // A hard session started from the slide.
    void started();

private:
    TamsoModeWindowModel *m_model;
    FocusModeCard *m_card;
    QList<FocusChipButton *> m_stakeChips;
    MacCustomValueButton *m_customStake;
    QList<FocusChipButton *> m_durationChips;
    MacCustomValueButton *m_customDuration;
    QList<PlainLabel *> m_commitLines;
    QList<SymbolView *> m_commitIcons;
    FocusBlockedSummary *m_blocked;
    SlideToLockControl *m_slide;
};
