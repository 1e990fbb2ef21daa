#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A square glass tile carrying one symbol lit in an accent colour; the dashboard's controls are built
// on it. Always exactly size × size, whatever the symbol's size; its glow spreads beyond the square.
class LiquidGlassControlBlock final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LiquidGlassControlBlock)

public:
    LiquidGlassControlBlock(const QString &icon, qreal iconSize, qreal size, qreal cornerRadius,
        const QColor &accentColor, QWidget *parent = nullptr);

    const QString &icon() const { return m_icon; }
    qreal iconSize() const { return m_iconSize; }
    qreal cornerRadius() const { return m_cornerRadius; }
    const QColor &accentColor() const { return m_accentColor; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    qreal m_iconSize;
    int m_side;
    qreal m_cornerRadius;
    QColor m_accentColor;
};
