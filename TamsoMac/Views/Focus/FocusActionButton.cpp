#include "TamsoMac/Views/Focus/FocusActionButton.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Symbol.h"

using GlassPainting::white;

FocusActionButton::Style FocusActionButton::accentStyle(const QColor &auraColor)
{
    Style style;
    style.font = appFont(QStringLiteral("Outfit-Bold"), 15);
    style.fill = auraColor;
    style.outline = white(0.35);
    style.gloss = true;
    return style;
}

FocusActionButton::Style FocusActionButton::quietStyle()
{
    Style style;
    style.font = appFont(QStringLiteral("Outfit-Bold"), 15);
    style.fill = white(0.10);
    style.outline = white(0.25);
    return style;
}

FocusActionButton::FocusActionButton(const QString &text, const Style &style, QWidget *parent)
    : QAbstractButton(parent)
    , m_style(style)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FocusActionButton::setStyle(const Style &style)
{
    m_style = style;
    updateGeometry();
    update();
}

void FocusActionButton::setContent(const QString &text, const QString &symbol)
{
    m_style.symbol = symbol;
    setText(text);
    update();
}

void FocusActionButton::setFadesWhenDisabled(bool fades)
{
    m_fadesWhenDisabled = fades;
    update();
}

QSize FocusActionButton::sizeHint() const
{
    const QFontMetricsF metrics(m_style.font);
    const qreal symbol = m_style.symbol.isEmpty() ? 0 : m_style.symbolSide + m_style.spacing;
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()) + symbol + 32)),
                 int(std::ceil(metrics.height() + 2 * m_style.verticalPadding)));
}

QSize FocusActionButton::minimumSizeHint() const
{
    return QSize(60, sizeHint().height());
}

void FocusActionButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void FocusActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled() && m_fadesWhenDisabled)
        painter.setOpacity(disabledOpacity);
    const QRectF area(rect());
    const QPainterPath shape = GlassPainting::continuousRoundedRect(area, m_style.cornerRadius);
    painter.fillPath(shape, m_style.fill);
    if (m_style.gloss)
        painter.fillPath(shape,
                         GlassPainting::verticalGradient(
                             QRectF(area.topLeft(), QSizeF(area.width(), area.height() / 2)), {white(0.22), white(0)}));
    if (isDown())
        painter.fillPath(shape, white(0.08));
    if (m_style.outline.isValid() && m_style.outlineWidth > 0) {
        const qreal inset = m_style.outlineWidth / 2;
        painter.setPen(QPen(m_style.outline, m_style.outlineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(GlassPainting::continuousRoundedRect(area.adjusted(inset, inset, -inset, -inset),
                                                              m_style.cornerRadius - inset));
    }

    const QFontMetricsF metrics(m_style.font);
    const qreal textWidth = metrics.horizontalAdvance(text());
    const qreal symbol = m_style.symbol.isEmpty() ? 0 : m_style.symbolSide + m_style.spacing;
    qreal x = area.center().x() - (symbol + textWidth) / 2;
    if (!m_style.symbol.isEmpty()) {
        Symbol::paint(&painter,
                      QRectF(x, area.center().y() - m_style.symbolSide / 2, m_style.symbolSide, m_style.symbolSide),
                      m_style.symbol, m_style.foreground);
        x += symbol;
    }
    painter.setFont(m_style.font);
    painter.setPen(m_style.foreground);
    painter.drawText(QRectF(x, area.top(), textWidth + 1, area.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}
