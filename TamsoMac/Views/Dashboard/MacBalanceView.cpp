#include "TamsoMac/Views/Dashboard/MacBalanceView.h"

#include <QLabel>
#include <QVBoxLayout>

MacBalanceView::MacBalanceView(AppBlocker *, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MacBalanceView"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("MacBalanceView"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.35);"));
    layout->addWidget(label);
}
