#pragma once

#include <QAbstractButton>
#include <QColor>

// A round button holding one symbol, such as the close button of a sheet's own header.
class RoundSymbolButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RoundSymbolButton)

public:
    RoundSymbolButton(const QString &symbol, int side, int symbolSide, const QColor &symbolColor, const QColor &fill,
                      QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    int m_symbolSide;
    QColor m_symbolColor;
    QColor m_fill;
};
