#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// A one-line figure whose digits keep their places as it changes ("12m" to "13m" does not jitter):
// each digit drawn in the cell of the font's widest digit. Plain text only.
class TabularLabel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabularLabel)

public:
    TabularLabel(const QFont &font, const QColor &color, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont m_font;
    QColor m_color;
    QString m_text;
};
