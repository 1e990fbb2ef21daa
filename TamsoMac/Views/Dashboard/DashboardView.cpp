#include "TamsoMac/Views/Dashboard/DashboardView.h"

#include <QLabel>
#include <QVBoxLayout>

DashboardView::DashboardView(ScreenTimeTracker *, AppBlocker *, std::function<void()> onOpenUsage, QWidget *parent)
    : QWidget(parent)
    , m_onOpenUsage(std::move(onOpenUsage))
{
    setObjectName(QStringLiteral("DashboardView"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("DashboardView"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.35);"));
    layout->addWidget(label);
}
