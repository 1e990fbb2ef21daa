#include "TamsoMac/Components/WidthCap.h"

#include <QHBoxLayout>

WidthCap::WidthCap(QWidget *content, int maxWidth, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_content->setMaximumWidth(maxWidth);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The content's share of the room dwarfs the margins', so it grows to its limit before they do.
    row->addStretch(1);
    row->addWidget(m_content, 1000);
    row->addStretch(1);
}
