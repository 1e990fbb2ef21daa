#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// One symbol icon at a fixed size in one colour, as an item of a layout. It draws only and takes no
// input, so a click on it reaches whatever holds it.
class SymbolView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SymbolView)

public:
    SymbolView(const QString &name, int side, const QColor &color, QWidget *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    QColor m_color;
};
