#pragma once

#include <QColor>
#include <QWidget>

// A flat rounded panel behind a group of content: a rounded rectangle with continuous corners, filled
// and outlined with a hairline. Either colour may be transparent. It draws only and takes no input
// beyond what its content takes.
class QPainter;

class RoundedPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RoundedPanel)

public:
    RoundedPanel(qreal cornerRadius, const QColor &fill, const QColor &stroke, QWidget *parent = nullptr);

    qreal cornerRadius() const { return m_cornerRadius; }
    QColor fill() const { return m_fill; }
    QColor stroke() const { return m_stroke; }
    void setColors(const QColor &fill, const QColor &stroke);
    // The same panel drawn by a widget that paints its own look.
    static void paint(QPainter *painter, const QRectF &rect, qreal cornerRadius, const QColor &fill,
                      const QColor &stroke);

    // The outline is a 1-pixel line centred on the shape's edge, kept inside the widget.
    static constexpr qreal strokeWidth = 1;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_cornerRadius;
    QColor m_fill;
    QColor m_stroke;
};
