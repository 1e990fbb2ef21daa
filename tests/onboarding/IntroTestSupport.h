#pragma once

#include <QTest>
#include <QWidget>

#include <chrono>

// Seconds of virtual time as the scheduler counts them.
inline std::chrono::milliseconds seconds(double value)
{
    return std::chrono::milliseconds(qRound64(value * 1000));
}

// A left click in the middle of a widget (or at a point of it).
inline void click(QWidget *widget, QPoint at = {})
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}
