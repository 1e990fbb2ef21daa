#include "TamsoMac/Components/PlainLabel.h"

PlainLabel::PlainLabel(const QString &text, const QFont &font, const QColor &color, Qt::Alignment alignment,
                       QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(font);
    setAlignment(alignment);
    setAttribute(Qt::WA_TranslucentBackground);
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
