#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

// A line or paragraph of screen text in one font and one colour on whatever lies beneath. The text is
// always shown as written (never as markup), so it may come from a translation, a user or the network.
class TextLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextLabel)

public:
    TextLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // Long text breaks into lines, each centred.
    void setCentredParagraph();

private:
    QColor m_color;
};
