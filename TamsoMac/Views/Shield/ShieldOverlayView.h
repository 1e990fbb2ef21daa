#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

#include "TamsoMac/Views/Shield/ShieldCardModel.h"

class QAbstractButton;
class QBoxLayout;
class QLabel;
class FrameTicker;
class GlassSimple;
class ShieldIconBlock;

// The shield's card, filling the shield window: a dark backdrop with two aura glows that swallows
// every click, and in its middle the glass card (icon, wordmark, title, mode, remaining time, the paid
// unlock in soft mode, tagline) with its footer below. The card is built once per shield from a
// snapshot and never refreshes; the view itself may carry one shield after another (setContent).
class ShieldOverlayView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShieldOverlayView)

public:
    using Action = std::function<void()>;

    ShieldOverlayView(const ShieldContent &content, Action onUnlock, Action onDismiss, QWidget *parent = nullptr);
    ~ShieldOverlayView() override;

    // Replaces the card with one for the next shield, whose buttons run these actions, and lets it
    // make its entrance again at the next show.
    void setContent(const ShieldContent &content, Action onUnlock, Action onDismiss);

    const ShieldCardModel &model() const { return m_model; }
    GlassSimple *card() const { return m_card; }
    ShieldIconBlock *iconBlock() const { return m_iconBlock; }
    // Absent outside soft mode.
    QAbstractButton *unlockButton() const { return m_unlockButton; }
    // Absent where the footer only says that the tab closes by itself.
    QAbstractButton *footerButton() const { return m_footerButton; }

    // Lays the card out at the view's present size and makes the backdrop for it, so the first frame
    // only draws.
    void prepare();
    // The card has made its entrance and stands still.
    bool hasSettled() const { return m_hasAppeared && !m_appearing; }
    // The backdrop and its glows at the view's present size. Made once per screen size, aura and
    // mode and shared by every shield after: every frame of the entrance repaints under the moving
    // column, and a shield must come up without working it out again.
    const QImage &backdrop();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildCard();
    QWidget *buildUnlockSection();
    QWidget *buildFooter();
    void setAppearProgress(qreal progress);
    void appearFrame();
    static QImage keptBackdrop(const QSize &size, qreal ratio, const QColor &aura, qreal opacity);
    static QImage makeBackdrop(const QSize &size, qreal ratio, const QColor &aura, qreal opacity);

    ShieldCardModel m_model;
    Action m_onUnlock;
    Action m_onDismiss;

    QBoxLayout *m_outerLayout = nullptr;
    QWidget *m_column = nullptr;
    GlassSimple *m_card = nullptr;
    ShieldIconBlock *m_iconBlock = nullptr;
    QAbstractButton *m_unlockButton = nullptr;
    QAbstractButton *m_footerButton = nullptr;
    std::unique_ptr<FrameTicker> m_appearFrames;
    double m_appearStart = 0;
    bool m_appearing = false;
    bool m_hasAppeared = false;
    QImage m_backdrop;
};
