#pragma once

#include <QAnimationDriver>

#include <chrono>

// Drives Qt's own animations (fades, entrances, springs made with QVariantAnimation) in virtual time:
// they move only when the gallery moves time, so an entrance is at its end state when a picture is
// taken however fast or slow the machine is.
class VirtualAnimationDriver final : public QAnimationDriver
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VirtualAnimationDriver)

public:
    explicit VirtualAnimationDriver(QObject *parent = nullptr);

    // Lets that much time pass for every running animation.
    void advanceBy(std::chrono::milliseconds delta);
    qint64 elapsed() const override { return m_elapsed; }

private:
    // Never goes back, whatever clock each shot installs.
    qint64 m_elapsed = 0;
};
