#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include "TamsoMac/Components/FrameTicker.h"

// The backdrop of the main window and of most sheets: a dark vertical gradient, three soft colour blobs
// that drift and slowly swell and fade, and a darkening vignette. The motion is a pure function of the
// clock, so every backdrop on screen is in the same phase; it looks at the clock at most 15 times a
// second and only while shown. It never takes a mouse event, so it can sit behind anything.
//
// The picture is nothing but wide, soft gradients that move a fraction of a pixel per frame, yet
// drawing it whole costs a window-sized fill per layer. So it is drawn on a coarse grid of samples,
// enlarged smoothly to the widget's pixels, and repainted only when the samples have changed by a
// visible amount since the picture on screen was made.
class TamsoAnimatedBackground final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TamsoAnimatedBackground)

public:
    static constexpr int blobCount = 3;
    static constexpr std::chrono::milliseconds frameInterval {67};
    // The change of any colour channel, in levels of 255, that is worth new samples: a whole repaint
    // shows the picture this close to the clock's.
    static constexpr int visibleChange = 1;
    // The change since the picture on screen that is worth a repaint. The blobs drift at most about
    // 13 pixels a second across gradients of at most half a level per pixel, so the picture changes by
    // a level up to five or six times a second: a step of two levels every third of a second looks as
    // smooth in a soft, dark glow, and costs half the repaints of everything over the backdrop.
    static constexpr int repaintChange = 2;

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
    // Behind a rounded panel (a sheet) the backdrop keeps to the panel's rounded corners; 0 fills the
    // whole rectangle.
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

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

    // How many device pixels apart the samples of a canvas lie. Few rows keep every fill of the
    // sampling on the painting thread (Qt hands fills of many rows to its worker threads, whose
    // waking costs more than the fill).
    static int sampleStep(const QSize &pixels);
    // The backdrop of a canvas of pixels (device pixels) at animation time t, sampled every step
    // pixels starting at the first pixel, at 16 bits per channel.
    static QImage samples(const QSize &pixels, int step, const QList<QColor> &colors, double t, bool translucent);
    // The samples enlarged to pixels, each pixel blended linearly from the four samples around it.
    static QImage enlarge(const QImage &samples, int step, const QSize &pixels);
    // The largest difference of one channel between two sample grids of the same size, in levels of 255.
    static int difference(const QImage &a, const QImage &b);

    // How many times the picture has been made: the cost of the backdrop.
    int picturesMade() const { return m_picturesMade; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The layers for a canvas, with the full-area fills covering area.
    static void paintLayers(QPainter *painter, const QSizeF &canvas, const QRectF &area, const QList<QColor> &colors,
                            double t, bool translucent);
    // enlarge into an image that is reused when its size fits; false when nothing could be drawn.
    static bool enlargeInto(const QImage &samples, int step, const QSize &pixels, QImage *image);
    // Makes the picture transparent outside a rounded rectangle (in logical coordinates).
    static void clearCorners(QImage *picture, const QRectF &rect, qreal radius);
    QSize devicePixels() const;
    // Samples the backdrop for now and keeps the samples when they differ visibly from those on
    // screen (or when nothing valid is on screen); true when the picture must be made again.
    bool takeSamples();
    void invalidate();

    QList<QColor> m_colors;
    qreal m_speedMultiplier;
    bool m_translucent;
    qreal m_cornerRadius = 0;
    FrameTicker m_ticker;
    QImage m_samples;
    int m_step = 0;
    QSize m_pixels;
    bool m_samplesValid = false;
    QImage m_picture;
    bool m_pictureCurrent = false;
    // The samples the picture was made from.
    QImage m_pictureSamples;
    int m_picturesMade = 0;
};
