#pragma once

#include <QAbstractButton>

// The round close button of the focus windows' own headers: a cross on a faint white disc, the whole
// disc clickable.
class FocusCloseButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusCloseButton)

public:
    FocusCloseButton(int side, qreal fillOpacity, int symbolSide, qreal symbolOpacity, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    qreal m_fillOpacity;
    int m_symbolSide;
    qreal m_symbolOpacity;
};
