#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include "TamsoMac/Components/FrameTicker.h"

// The backdrop of the main window and of most sheets: a dark vertical gradient, three soft colour blobs
// that drift and slowly swell and fade, and a darkening vignette. The motion is a pure function of the
// clock, so every backdrop on screen is in the same phase; it redraws at most 15 times a second and
// only while shown. It never takes a mouse event, so it can sit behind anything.
class TamsoAnimatedBackground final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TamsoAnimatedBackground)

public:
    static constexpr int blobCount = 3;
    static constexpr std::chrono::milliseconds frameInterval { 67 };

    // One blob at one moment on one canvas.
    struct Blob
    {
        QColor color;
        QPointF center;
        qreal diameter = 0;
        qreal opacity = 0;
    };

    explicit TamsoAnimatedBackground(const QList<QColor> &colors = {}, qreal speedMultiplier = 1.0,
        bool translucent = false, QWidget *parent = nullptr);

    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor> &colors);
    qreal speedMultiplier() const { return m_speedMultiplier; }
    void setSpeedMultiplier(qreal speedMultiplier);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);

    bool isTicking() const { return m_ticker.isTicking(); }

    // Blob i's colour: colors[i mod count]; the default trio stands in for an empty list.
    static QColor blobColor(int index, const QList<QColor> &colors);
    // Blob i at animation time t (the clock's seconds since 2001 times the speed) on a canvas.
    static Blob blob(int index, const QList<QColor> &colors, double t, const QSizeF &canvas);
    static qreal gradientOpacity(bool translucent) { return translucent ? 0.15 : 1.0; }
    static qreal vignetteOpacity(bool translucent) { return translucent ? 0.45 : 0.55; }
    static qreal vignetteRadius(const QSizeF &canvas) { return qMax(canvas.width(), canvas.height()) * 0.72; }

    // Paints the backdrop as it stands at animation time t.
    static void paint(QPainter *painter, const QRectF &rect, const QList<QColor> &colors, double t, bool translucent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QList<QColor> m_colors;
    qreal m_speedMultiplier;
    bool m_translucent;
    FrameTicker m_ticker;
};
