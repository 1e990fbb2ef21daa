#include "TamsoMac/Components/ToggleSwitch.h"

#include <QPainter>

#include "TamsoMac/Components/GlassPainting.h"

ToggleSwitch::ToggleSwitch(const QColor &tint, QWidget *parent)
    : QAbstractButton(parent)
    , m_tint(tint)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(switchSize);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    QColor fill = isChecked() ? m_tint : GlassPainting::white(0.16);
    if (isDown())
        fill = fill.darker(112);
    painter.fillPath(GlassPainting::capsule(track), fill);
    const qreal inset = 2;
    const qreal side = track.height() - 2 * inset;
    const qreal x = isChecked() ? track.right() - inset - side : track.left() + inset;
    const QRectF knob(x, track.top() + inset, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(GlassPainting::black(0.18));
    painter.drawEllipse(knob.translated(0, 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knob);
}
