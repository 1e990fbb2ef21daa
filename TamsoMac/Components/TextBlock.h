#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QTextLayout>

#include <cmath>
#include <memory>

#include "TamsoMac/Helpers/MixedText.h"

class QPainter;

// A piece of text painted by hand: one or more runs, each in its own font, broken into lines no wider
// than a given width and aligned inside the block. Painted views use it where a label cannot do what
// the look needs (a gradient fill, a blur, a glow, an animated offset). Texts are always plain text.
class TextBlock
{
public:
    TextBlock();
    explicit TextBlock(const QList<TextRun> &runs, Qt::Alignment alignment = Qt::AlignHCenter, qreal letterSpacing = 0);
    static TextBlock plain(const QString &text, const QFont &font, Qt::Alignment alignment = Qt::AlignHCenter);
    ~TextBlock();
    TextBlock(TextBlock &&other) noexcept;
    TextBlock &operator=(TextBlock &&other) noexcept;
    Q_DISABLE_COPY(TextBlock)

    QString text() const;
    const QList<TextRun> &runs() const { return m_runs; }
    bool isEmpty() const { return m_runs.isEmpty(); }

    // Breaks the text into lines no wider than maxWidth (one line per paragraph when maxWidth <= 0) and
    // returns the block's size: as wide as its widest line, as tall as its lines.
    QSizeF layout(qreal maxWidth = 0);
    QSizeF size() const { return m_size; }
    int lineCount() const;

    // Draws the lines with the brush, the block's top-left corner at origin. A gradient brush is in the
    // painter's coordinates.
    void draw(QPainter *painter, const QPointF &origin, const QBrush &brush) const;
    // The text drawn alone on a transparent image of the block's size plus margin on every side, at a
    // device pixel ratio; its origin lies at (-margin, -margin) of the block.
    QImage image(const QBrush &brush, qreal devicePixelRatio, qreal margin) const;
    // The text blurred by a radius (a Gaussian of deviation radius / 2, as the glass shadows are): a
    // soft copy for a glow, or the text itself coming into focus. The image reaches blurMargin(radius)
    // beyond the block on every side.
    QImage blurredImage(const QBrush &brush, qreal radius, qreal devicePixelRatio) const;
    static qreal blurMargin(qreal radius) { return std::ceil(radius * 2); }

    // A horizontal gradient across a block drawn at origin: from one colour at the leading edge to the
    // other at the trailing edge.
    QBrush horizontalGradient(const QPointF &origin, const QColor &leading, const QColor &trailing) const;

private:
    QList<TextRun> m_runs;
    Qt::Alignment m_alignment;
    qreal m_letterSpacing;
    std::unique_ptr<QTextLayout> m_layout;
    QSizeF m_size;
};
