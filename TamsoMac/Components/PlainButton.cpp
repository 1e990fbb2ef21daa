#include "TamsoMac/Components/PlainButton.h"

#include <QHBoxLayout>
#include <QPainter>

PlainButton::PlainButton(QWidget *content, QWidget *parent)
    : QAbstractButton(parent)
    , m_content(content)
    , m_layout(new QHBoxLayout(this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    // A button's role would give the labels inside it the button-text colour instead of their own.
    setBackgroundRole(QPalette::Window);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_layout->addWidget(m_content);
}

void PlainButton::setContentMargins(const QMargins &margins)
{
    m_layout->setContentsMargins(margins);
}

void PlainButton::setBackground(Background background)
{
    m_background = std::move(background);
    update();
}

void PlainButton::paintEvent(QPaintEvent *)
{
    if (!m_background)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_background(&painter, QRectF(rect()), isDown());
}
