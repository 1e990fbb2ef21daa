#include "TamsoMac/Views/Stats/ChartsView.h"

#include <QLabel>
#include <QVBoxLayout>

ChartsView::ChartsView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ChartsView"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("ChartsView"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.35);"));
    layout->addWidget(label);
}
