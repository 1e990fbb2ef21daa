#include "TamsoMac/Components/TextLabel.h"

TextLabel::TextLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(font);
    setAttribute(Qt::WA_TranslucentBackground);
    // Inside a button a label would take the button's text role; the colour here is the one to show.
    setForegroundRole(QPalette::WindowText);
    setColor(color);
}

void TextLabel::setColor(const QColor &color)
{
    m_color = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    setPalette(palette);
}

void TextLabel::setCentredParagraph()
{
    setWordWrap(true);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}
