#pragma once

#include <QAbstractButton>
#include <QColor>

// An on/off switch: a capsule track, filled with the tint while on, and a white knob at the end the
// state points to. It takes clicks and the space key; `clicked(bool)` reports the user's changes only.
class ToggleSwitch final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToggleSwitch)

public:
    static constexpr QSize switchSize {38, 22};

    explicit ToggleSwitch(const QColor &tint, QWidget *parent = nullptr);

    QSize sizeHint() const override { return switchSize; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_tint;
};
