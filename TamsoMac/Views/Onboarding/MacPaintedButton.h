#pragma once

#include <QAbstractButton>
#include <QPainterPath>

#include <functional>

// A plain button whose whole look is drawn by its owner: the owner's painter gets the button's
// rectangle, and the button's shape (a rounded rectangle, a capsule, a circle) is where it takes
// clicks. Pressed, it dims a little, as a plain button does under the pointer.
class MacPaintedButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacPaintedButton)

public:
    using Painter = std::function<void(QPainter *painter, const QRectF &rect, const MacPaintedButton *button)>;
    using Shape = std::function<QPainterPath(const QRectF &rect)>;

    MacPaintedButton(Painter painter, QSize size, QWidget *parent = nullptr);

    // Where clicks count; the whole rectangle when none is set.
    void setShape(Shape shape) { m_shape = std::move(shape); }
    // A size that follows the content (a text that may change): width 0 takes the layout's width.
    void setPreferredSize(QSize size);

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    Painter m_painter;
    Shape m_shape;
    QSize m_size;
};
