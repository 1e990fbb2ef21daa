#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "TamsoMac/Components/FrameTicker.h"
#include "TamsoMac/Components/SpringAnimation.h"

// The page switch of the dashboard's card pager. While it runs, the card that leaves slides off
// towards its edge and fades, and the card that comes in slides in from the other edge and appears,
// together on one spring. It paints pictures of the two cards over the pager; the real incoming card
// keeps its room but stays hidden until the spring settles, so a click never lands on a moving card.
class CardSwitchLayer final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardSwitchLayer)

public:
    static constexpr double response = 0.35;
    static constexpr double dampingFraction = 0.85;

    // Where a card is at a point of the switch (progress 0 at the start, 1 at rest).
    struct Place
    {
        double offset; // in widths of the pager, towards the trailing edge
        double opacity;
    };
    // edge: -1 the leading edge, +1 the trailing edge.
    static Place outgoing(double progress, int edge);
    static Place incoming(double progress, int edge);

    explicit CardSwitchLayer(QWidget *pager);

    // outgoing: the card that leaves towards outgoingEdge, already out of the pager's layout; the
    // layer takes it and deletes it when the switch ends. incoming comes from the other edge. A switch
    // still running ends at once first.
    void start(QWidget *outgoing, int outgoingEdge, QWidget *incoming);
    // The incoming card was built again while the switch runs.
    void replaceIncoming(QWidget *incoming);
    // Ends the switch at once: the incoming card shows where it belongs.
    void finish();

    bool isRunning() const { return m_running; }
    double progress() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void tick();
    void hideIncoming();

    SpringAnimation m_spring;
    FrameTicker m_ticker;
    QPointer<QWidget> m_outgoing;
    QPixmap m_outgoingPicture;
    int m_outgoingEdge = 1;
    QPointer<QWidget> m_incoming;
    QPixmap m_incomingPicture;
    bool m_running = false;
};
