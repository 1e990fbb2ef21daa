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
    // One line that never asks for more room than it is given: text wider than the label ends in "…"
    // (names from the network can be any length).
    void setElidedOneLine();
    bool isElided() const { return m_elided; }
    // The text as drawn at the label's current width.
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    bool m_elided = false;
};
