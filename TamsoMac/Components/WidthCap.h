#pragma once

#include <QWidget>

// Holds one widget as wide as the room allows up to a limit, centred in whatever room is left: a
// card or a paragraph that should not spread across a wide window.
class WidthCap final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidthCap)

public:
    WidthCap(QWidget *content, int maxWidth, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }

private:
    QWidget *m_content;
};
