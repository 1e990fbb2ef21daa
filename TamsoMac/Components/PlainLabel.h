#pragma once

#include <QColor>
#include <QLabel>

// A label for screen texts and for text from outside alike: always shown as written (never as rich
// text), in one font and one colour, on no background of its own.
class PlainLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlainLabel)

public:
    PlainLabel(const QString &text, const QFont &font, const QColor &color, Qt::Alignment alignment = Qt::AlignCenter,
               QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // Long text breaks into lines, each centred.
    void setCentredParagraph();

private:
    QColor m_color;
};
