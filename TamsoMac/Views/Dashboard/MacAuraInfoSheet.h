#pragma once

#include <QImage>
#include <QList>

#include <optional>

#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Shell/AuraSheetFrame.h"

class MacAuraGlowBox;
class MacDayStreakManager;
class QScrollArea;

// What the streak means: the streak in large digits, the aura level held now, the next level with the
// days still missing, and the whole ladder of fifteen levels with their glow tiles and rewards. It
// only reads the streak (the phone's while a mirror is present) and follows it while open; the back
// button and Escape close it.
class MacAuraInfoSheet final : public AuraSheetFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacAuraInfoSheet)

public:
    explicit MacAuraInfoSheet(MacDayStreakManager *streakManager, QWidget *parent = nullptr);

    // The flame of the streak from the resource bundle, loaded on first use and kept for the process;
    // a null image when the bundle has none, and the flame is then left out wherever it shows.
    static const QImage &fireImage();

    // How full the bar towards the next level is: the streak counted from zero days, 0 for no streak.
    static double progress(qint64 streak, const AuraLevel &next);
    // The fill of a bar of that width: never narrower than its 8-point stub.
    static qreal fillWidth(qreal track, double progress);
    // The levels the streak has reached.
    static int unlockedCount(qint64 streak);
    // The reward line of a level in the ladder.
    static QString rewardText(const AuraLevel &level);

    qint64 streak() const { return m_streak; }
    bool showsCurrentCard() const { return m_currentCard != nullptr; }
    bool showsNextCard() const { return m_nextCard != nullptr; }
    // The tiles of the ladder, in its order.
    QList<MacAuraGlowBox *> pathTiles() const { return m_pathTiles; }
    // The small tiles at the two ends of the progress bar (the first only while a level is held).
    QList<MacAuraGlowBox *> progressTiles() const { return m_progressTiles; }
    // The fill of the progress bar as drawn now, in points; none without a next level.
    std::optional<qreal> shownFillWidth() const;

protected:
    void auraChanged() override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    QWidget *buildStreakHeader();
    QWidget *buildCurrentCard(const AuraLevel &current);
    QWidget *buildNextCard(const std::optional<AuraLevel> &current, const AuraLevel &next);
    QWidget *buildPathSection();

    MacDayStreakManager *m_streakManager;
    QScrollArea *m_scroll;
    qint64 m_streak = 0;
    QWidget *m_currentCard = nullptr;
    QWidget *m_nextCard = nullptr;
    QWidget *m_progressBar = nullptr;
    QList<MacAuraGlowBox *> m_pathTiles;
    QList<MacAuraGlowBox *> m_progressTiles;
};
