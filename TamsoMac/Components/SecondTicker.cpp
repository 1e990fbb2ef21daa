#include "TamsoMac/Components/SecondTicker.h"

#include <QEvent>
#include <QWidget>

SecondTicker::SecondTicker(QWidget *widget, std::function<void()> tick)
    : QObject(widget)
    , m_widget(widget)
    , m_tick(std::move(tick))
{
    widget->installEventFilter(this);
    if (widget->isVisible())
        start();
}

SecondTicker::~SecondTicker()
{
    m_task.cancel();
}

bool SecondTicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget) {
        if (event->type() == QEvent::Show)
            start();
        else if (event->type() == QEvent::Hide)
            m_task.cancel();
    }
    return QObject::eventFilter(watched, event);
}

void SecondTicker::start()
{
    m_task.cancel();
    // What was shown before the widget went away is stale by now.
    m_tick();
    m_task = Scheduler::current().every(interval, this, [this] { m_tick(); });
}
