#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

class GlassShadowEffect;

// The soft shield's buy button: an open lock, "unlock for N min", the price and a star on a gradient
// of the aura, grey and without its glow while it cannot be pressed.
class ShieldUnlockButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShieldUnlockButton)

public:
    ShieldUnlockButton(const QString &label, const QString &price, const QColor &aura, QWidget *parent = nullptr);

    QString price() const { return m_price; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateGlow();

    QString m_price;
    QColor m_aura;
    GlassShadowEffect *m_glow;
};
