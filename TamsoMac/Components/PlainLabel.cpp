#include "TamsoMac/Components/PlainLabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

PlainLabel::PlainLabel(const QString &text, const QFont &font, const QColor &color, Qt::Alignment alignment,
                       QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(font);
    setAlignment(alignment);
    setAttribute(Qt::WA_TranslucentBackground);
    // Inside a button a label would take the button's text role; the colour here is the one to show.
    setForegroundRole(QPalette::WindowText);
    setColor(color);
}

void PlainLabel::setColor(const QColor &color)
{
    m_color = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    setPalette(palette);
}

void PlainLabel::setCentredParagraph()
{
    setWordWrap(true);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void PlainLabel::setElidedOneLine()
{
    m_elided = true;
    setWordWrap(false);
    updateGeometry();
    update();
}

QString PlainLabel::shownText() const
{
    if (!m_elided)
        return text();
    return QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize PlainLabel::minimumSizeHint() const
{
    if (!m_elided)
        return QLabel::minimumSizeHint();
    const QFontMetricsF metrics(font());
    const QMargins margins = contentsMargins();
    return QSize(int(std::ceil(metrics.horizontalAdvance(QStringLiteral("\u2026")))) + margins.left() + margins.right(),
                 QLabel::minimumSizeHint().height());
}

void PlainLabel::paintEvent(QPaintEvent *event)
{
    if (!m_elided) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shownText());
}
