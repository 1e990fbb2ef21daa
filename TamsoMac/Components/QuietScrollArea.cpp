#include "TamsoMac/Components/QuietScrollArea.h"

#include <QVBoxLayout>

QuietScrollArea::QuietScrollArea(QWidget *content, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setWidget(content);
    // setWidget() turns the content's own backing on.
    content->setAutoFillBackground(false);
}

QuietScrollArea *QuietScrollArea::fill(QWidget *host, QWidget *content)
{
    auto *area = new QuietScrollArea(content, host);
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return area;
}
