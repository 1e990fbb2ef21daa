#include "TamsoMac/Components/StackBox.h"

StackBox::StackBox(Axis axis, int spacing, QWidget *parent)
    : QWidget(parent)
    , m_stack(new QBoxLayout(axis == Axis::column ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(spacing);
}
