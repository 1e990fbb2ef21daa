#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>

#include "TamsoMac/Components/FrameTicker.h"
#include "platform/Scheduler.h"

// The celebration of a claim: the amount pops in over the cards while 36 coloured chips fall, drift,
// spin and fade out. It lets every click through and calls onFinished once, 1.8 s after it is shown.
class ClaimBurstView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClaimBurstView)

public:
    struct Particle
    {
        double x = 0; // 0…1 of the width
        double vx = 0; // points per second
        double vy = 0; // points per second, downwards
        double size = 0;
        int colorIndex = 0;
        double spin = 0; // radians per second
    };

    static constexpr double duration = 1.8;
    static constexpr double fadeStart = 1.2;

    ClaimBurstView(qint64 amount, std::function<void()> onFinished, QWidget *parent = nullptr);

    static QList<Particle> makeParticles();
    static const QList<QColor> &colors();
    // The chips' opacity t seconds in.
    static double fade(double t);

    qint64 amount() const { return m_amount; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_amount;
    std::function<void()> m_onFinished;
    QList<Particle> m_particles;
    double m_start = 0;
    bool m_started = false;
    ScheduledTask m_finish;
    FrameTicker m_ticker;
};
