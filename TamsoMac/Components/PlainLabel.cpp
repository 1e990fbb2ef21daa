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
