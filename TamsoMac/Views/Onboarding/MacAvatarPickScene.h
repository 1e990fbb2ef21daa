#pragma once

#include <QHash>
#include <QPixmap>

#include "TamsoMac/Components/TextBlock.h"
#include "TamsoMac/Views/Onboarding/MacIntroSceneWidget.h"

class MacAvatarStore;
class MacIntroPillButton;
class QScrollArea;

// The companion pick: a grid of the built-in avatars as round thumbnails. A click stores the choice
// in the avatar store at once; "continue" only moves on, and stays disabled until something is chosen.
class MacAvatarPickScene final : public MacIntroSceneWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacAvatarPickScene)

public:
    static constexpr qreal thumbSide = 84;
    static constexpr qreal gridSpacing = 14;
    static constexpr int gridColumns = 6;
    static constexpr qreal gridPadding = 20;
    static constexpr qreal gridMaxWidth = 620;

    MacAvatarPickScene(Action onContinue, MacAvatarStore *store, QWidget *parent = nullptr);

    double contentOpacity() const { return m_contentOpacity.value(now()); }
    MacIntroPillButton *continueButton() const { return m_continue; }
    QScrollArea *gridScrollArea() const { return m_scroll; }
    // The thumbnails' grid (inside the scroll area).
    QWidget *grid() const { return m_grid; }
    // A preset's circle in the grid's own coordinates; empty for an id not shown.
    QRectF thumbRect(const QString &presetId) const;
    // How selected a thumbnail is drawn now: 1 chosen, 0 not, in between while it springs.
    double selection(const QString &presetId) const;

    // The cell of the i-th preset in a grid of the given width: six columns of 84 points, centred.
    static QRectF cell(int index, qreal gridWidth);
    static qreal gridHeight(int count);

protected:
    void runEntrance() override;
    void relayout() override;
    void animationFrame() override;
    void paintEvent(QPaintEvent *event) override;
    QRect animatedArea(const AnimatedValue *value) const override;

private:
    friend class AvatarPresetGrid;
    void choose(const QString &presetId);
    void selectionChanged();
    void paintGrid(QPainter *painter, qreal gridWidth);

    MacAvatarStore *m_store;
    AnimatedValue m_contentOpacity {0};
    QHash<QString, AnimatedValue> m_selection;
    QHash<QString, QPixmap> m_thumbnails;

    MacIntroPillButton *m_continue;
    QScrollArea *m_scroll;
    QWidget *m_grid;
    TextBlock m_title;
    TextBlock m_subtitle;
    TextBlock m_phoneHint;
    QPointF m_titleAt;
    QPointF m_subtitleAt;
    QRectF m_phoneSymbol;
    QPointF m_phoneHintAt;
};
