#pragma once

class QWidget;

// A graphics effect that keeps a picture of its widget's children can take the frames of a small
// animated child itself: redrawing only that child's place in its picture is far cheaper than Qt's way,
// which makes the whole picture again whenever any child changes.
class LivePartHost
{
public:
    LivePartHost() = default;
    virtual ~LivePartHost() = default;
    LivePartHost(const LivePartHost &) = delete;
    LivePartHost &operator=(const LivePartHost &) = delete;

    // The part's look changed (a new animation frame) and nothing else about it did.
    virtual void partChanged(QWidget *part) = 0;

    // Tells the host among the part's ancestors, if there is one; false when there is none, and the
    // part must repaint the usual way.
    static bool notify(QWidget *part);
};
