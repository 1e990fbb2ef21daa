#pragma once

#include <QList>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <optional>

#include "platform/Scheduler.h"

class Sheet;

// The layer of a window that presents its sheets: it covers the whole window with a dimmed backdrop
// (which takes every click, so nothing below reacts while a sheet is up) and centres the current
// sheet on it. Sheets that arrive while one is up wait in a queue and follow in arrival order. The
// host is hidden while no sheet is up. A sheet larger than its window grows the window while it is up;
// once the last sheet has gone the window takes back its size and place.
//
// The window beneath stays live under the dim: whatever changes in it shows at once. Only where the
// sheet's panel hides it completely does Qt leave it unpainted (a plate under the panel covers it), so
// neither the sheet's own motion nor what changes beneath the panel makes the other paint again.
class SheetHost final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SheetHost)

public:
    static constexpr qreal backdropOpacity = 0.45;
    // The least room kept between a sheet and the window's edges.
    static constexpr int margin = 16;

    explicit SheetHost(QWidget *window);
    ~SheetHost() override;

    // The host of the widget's window, created on first use.
    static SheetHost *of(QWidget *widget);

    // Shows the sheet now, or after those already up and waiting. The host takes ownership.
    void present(Sheet *sheet);
    // Puts a sheet in the place of an older one (up or waiting), or presents it when the older is
    // gone; the older one is dismissed.
    void replace(Sheet *older, Sheet *sheet);

    // A host inside a rounded panel (a sheet over a sheet) dims only the panel's rounded shape.
    qreal backdropCornerRadius() const { return m_backdropCornerRadius; }
    void setBackdropCornerRadius(qreal radius);

    Sheet *currentSheet() const { return m_current; }
    QList<Sheet *> queuedSheets() const;

    // Where the current sheet sits in a host of that size: centred, never larger than the host allows.
    static QRect panelGeometry(const QSize &hostSize, const QSize &sheetSize);

    // What the current sheet hides completely, in the coordinates of the host's parent; empty while no
    // sheet is up.
    QRegion hiddenRegion() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void paintDim(QPainter *painter, const QRegion &region) const;
    // Puts the plate under the current sheet's panel, or takes it away.
    void placePlate();
    void raiseOverWindow();

    friend class Sheet;
    void sheetDismissed(Sheet *sheet);
    void showNext();
    void layoutCurrent();
    void growWindowFor(const QSize &sheetSize);
    void restoreWindow();

    QPointer<QWidget> m_window;
    QPointer<Sheet> m_current;
    QList<QPointer<Sheet>> m_queue;
    qreal m_backdropCornerRadius = 0;
    QPointer<QWidget> m_plate;
    ScheduledTask m_coversTask;
    // The window's place and size before a sheet grew it, and the size it was grown to.
    std::optional<QRect> m_windowBeforeGrowth;
    QSize m_grownWindowSize;
};
