#pragma once

#include <QColor>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include "platform/Scheduler.h"

class ActiveHardCard;
class AppBlocker;
class FocusActionButton;
class FocusModeCard;
class IdleHardCard;
class PlainLabel;
class QAbstractButton;
class QScrollArea;
class Sheet;
class SheetHost;
class SoftBlockCard;
class TamsoAnimatedBackground;
class TamsoModeWindowModel;

// The sheet in which the user picks a focus mode: the title with the balance and a close button, then
// the three modes as cards, always all three — awareness, soft block, and hard block (its settings and
// slide, or the running session). The card of the mode in force is marked active. What the user edits
// lives in the sheet's model until a card saves it into the blocker or starts a mode; the blocker is
// read live, so the cards follow changes made elsewhere while the sheet is open.
class TamsoModeWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TamsoModeWindow)

public:
    static const QSize sheetSize;
    static const QSize minimumSheetSize;
    static const QSize surrenderSheetSize;
    static constexpr std::chrono::milliseconds refreshInterval {1000};

    explicit TamsoModeWindow(AppBlocker *blocker, QWidget *parent = nullptr);
    ~TamsoModeWindow() override;

    // Opens the sheet over the window of anchor and returns it.
    static Sheet *present(QWidget *anchor);
    // The sheet's accent: the glow of the user's aura level, the brand colour below one day.
    static QColor auraColor();

    TamsoModeWindowModel *model() const { return m_model; }
    PlainLabel *balanceLabel() const { return m_balance; }
    QAbstractButton *closeButton() const { return m_close; }
    FocusModeCard *awarenessCard() const { return m_awarenessCard; }
    FocusActionButton *awarenessButton() const { return m_awarenessButton; }
    SoftBlockCard *softCard() const { return m_softCard; }
    IdleHardCard *idleHardCard() const { return m_idleHardCard; }
    ActiveHardCard *activeHardCard() const { return m_activeHardCard; }
    QScrollArea *scrollArea() const { return m_scroll; }
    TamsoAnimatedBackground *background() const { return m_background; }

    // The surrender ritual is open over the sheet.
    bool showSurrenderConfirm() const { return m_surrenderSheet; }
    Sheet *surrenderSheet() const { return m_surrenderSheet; }
    // The doubling explainer is open.
    QWidget *escalationPopover() const { return m_popoverLayer; }

    // Redraws everything from the model and the blocker as they stand now.
    void refresh();
    // Closes the sheet (or tells the host, when the view is shown outside a sheet).
    void dismiss();

signals:
    void dismissRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildHeader();
    FocusModeCard *buildAwarenessCard();
    void presentSurrender();
    void showEscalationInfo(QWidget *anchor);
    void closeEscalationInfo();

    AppBlocker *m_blocker;
    TamsoModeWindowModel *m_model;
    TamsoAnimatedBackground *m_background;
    QScrollArea *m_scroll;
    PlainLabel *m_balance = nullptr;
    QAbstractButton *m_close = nullptr;
    FocusModeCard *m_awarenessCard = nullptr;
    FocusActionButton *m_awarenessButton = nullptr;
    SoftBlockCard *m_softCard;
    IdleHardCard *m_idleHardCard;
    ActiveHardCard *m_activeHardCard;
    QPointer<SheetHost> m_surrenderHost;
    QPointer<Sheet> m_surrenderSheet;
    QPointer<QWidget> m_popoverLayer;
    ScheduledTask m_tick;
    bool m_appeared = false;
    bool m_dismissed = false;
};
