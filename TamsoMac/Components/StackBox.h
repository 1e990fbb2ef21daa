#pragma once

#include <QBoxLayout>
#include <QWidget>

// A see-through container that lines its children up in a column or a row, edge to edge, with a
// fixed spacing: the building block of the screens' stacks.
class StackBox final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StackBox)

public:
    enum class Axis { column, row };

    StackBox(Axis axis, int spacing, QWidget *parent = nullptr);

    QBoxLayout *stack() const { return m_stack; }

private:
    QBoxLayout *m_stack;
};
