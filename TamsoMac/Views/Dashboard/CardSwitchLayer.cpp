#include "TamsoMac/Views/Dashboard/CardSwitchLayer.h"

#include <QPainter>

#include <algorithm>

namespace {

double unit(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

} // namespace

CardSwitchLayer::Place CardSwitchLayer::outgoing(double progress, int edge)
{
    return {edge * progress, unit(1 - progress)};
}

CardSwitchLayer::Place CardSwitchLayer::incoming(double progress, int edge)
{
    // It comes from the edge opposite the one the other card leaves by.
    return {-edge * (1 - progress), unit(progress)};
}

CardSwitchLayer::CardSwitchLayer(QWidget *pager)
    : QWidget(pager)
    , m_spring(response, dampingFraction, 0.001)
    , m_ticker(this, std::chrono::milliseconds(16))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ticker.setTick([this] { tick(); });
    hide();
}

void CardSwitchLayer::start(QWidget *outgoing, int outgoingEdge, QWidget *incoming)
{
    finish();
    // Hidden, the cards are drawn into pictures whole; shown, their glass effect would leave out what
    // they hold. Their pictures are taken at the first frame, once they are laid out.
    outgoing->hide();
    outgoing->setParent(this);
    m_outgoing = outgoing;
    m_outgoingEdge = outgoingEdge < 0 ? -1 : 1;
    m_incoming = incoming;
    m_running = true;
    m_spring.jumpTo(0);
    m_spring.animateTo(1, FrameTicker::monotonicSeconds());
    hideIncoming();
    setGeometry(parentWidget()->rect());
    show();
    raise();
    m_ticker.setRunning(true);
}

void CardSwitchLayer::replaceIncoming(QWidget *incoming)
{
    if (!m_running)
        return;
    m_incoming = incoming;
    m_incomingPicture = QPixmap();
    hideIncoming();
}

void CardSwitchLayer::hideIncoming()
{
    if (!m_incoming)
        return;
    // The pager keeps the card's room, so nothing below it moves during the switch.
    QSizePolicy policy = m_incoming->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_incoming->setSizePolicy(policy);
    m_incoming->hide();
}

void CardSwitchLayer::finish()
{
    if (!m_running)
        return;
    m_running = false;
    m_ticker.setRunning(false);
    m_spring.settle();
    if (m_incoming)
        m_incoming->show();
    m_incoming = nullptr;
    if (m_outgoing)
        m_outgoing->deleteLater();
    m_outgoing = nullptr;
    m_outgoingPicture = QPixmap();
    m_incomingPicture = QPixmap();
    hide();
}

double CardSwitchLayer::progress() const
{
    return m_running ? m_spring.value(FrameTicker::monotonicSeconds()) : 1.0;
}

void CardSwitchLayer::tick()
{
    if (m_spring.isSettled(FrameTicker::monotonicSeconds()))
        finish();
    else
        update();
}

void CardSwitchLayer::paintEvent(QPaintEvent *)
{
    if (!m_running)
        return;
    if (m_outgoing && m_outgoingPicture.isNull())
        m_outgoingPicture = m_outgoing->grab();
    if (m_incoming && (m_incomingPicture.isNull() || m_incomingPicture.deviceIndependentSize() != m_incoming->size()))
        m_incomingPicture = m_incoming->grab();
    const double p = progress();
    QPainter painter(this);
    const auto draw = [&](const QPixmap &picture, Place place, QPoint at) {
        if (picture.isNull() || place.opacity <= 0)
            return;
        painter.setOpacity(place.opacity);
        painter.drawPixmap(QPointF(at.x() + place.offset * width(), at.y()), picture);
    };
    draw(m_outgoingPicture, outgoing(p, m_outgoingEdge), QPoint(0, 0));
    draw(m_incomingPicture, incoming(p, m_outgoingEdge), m_incoming ? m_incoming->pos() : QPoint(0, 0));
}

void CardSwitchLayer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_ticker.setShown(true);
}

void CardSwitchLayer::hideEvent(QHideEvent *event)
{
    m_ticker.setShown(false);
    QWidget::hideEvent(event);
}
