#include "TamsoMac/Views/Dashboard/DashboardView.h"

#include <QLabel>
#include <QVBoxLayout>

#include "TamsoMac/Components/MacFocusModePill.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Views/Focus/TamsoModeWindow.h"

DashboardView::DashboardView(ScreenTimeTracker *, AppBlocker *, std::function<void()> onOpenUsage, QWidget *parent)
    : QWidget(parent)
    , m_onOpenUsage(std::move(onOpenUsage))
    , m_pill(new MacFocusModePill(TamsoModeWindow::auraColor(), [this] { setShowTamsoMode(true); }))
{
    setObjectName(QStringLiteral("DashboardView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QStringLiteral("DashboardView"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.35);"));
    layout->addWidget(label, 1);
    layout->addWidget(m_pill);
    connect(MacDayStreakManager::shared(), &MacDayStreakManager::currentStreakChanged, this,
            [this] { m_pill->setAuraColor(TamsoModeWindow::auraColor()); });
}

void DashboardView::setShowTamsoMode(bool show)
{
    if (show == showTamsoMode())
        return;
    if (show) {
        m_modeSheet = TamsoModeWindow::present(this);
        connect(m_modeSheet, &Sheet::dismissed, this, [this] { m_modeSheet = nullptr; });
    } else {
        m_modeSheet->dismiss();
    }
}
