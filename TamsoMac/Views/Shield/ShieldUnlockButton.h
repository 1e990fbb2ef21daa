#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

// The soft shield's buy button: an open lock, "unlock for N min", the price and a star on a gradient
// of the aura, grey and without its glow while it cannot be pressed.
//
// The glow spreads beyond the button, where a widget cannot paint; the widget beneath paints it with
// paintGlow.
class ShieldUnlockButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShieldUnlockButton)

public:
    ShieldUnlockButton(const QString &label, const QString &price, const QColor &aura, QWidget *parent = nullptr);

    QString price() const { return m_price; }

    QSize sizeHint() const override;

    // Paints the glow of the button as it stands, placed at where (the button's rectangle in the
    // painter's coordinates); nothing while the button is disabled.
    void paintGlow(QPainter *painter, const QRectF &where) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_price;
    QColor m_aura;
};
