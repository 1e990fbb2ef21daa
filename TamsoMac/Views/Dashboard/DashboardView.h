#pragma once

#include <QWidget>

#include <functional>

class AppBlocker;
class ScreenTimeTracker;

// Stands in for the dashboard page until it is built: an empty page that names itself.
class DashboardView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DashboardView)

public:
    explicit DashboardView(ScreenTimeTracker *tracker, AppBlocker *blocker, std::function<void()> onOpenUsage,
                           QWidget *parent = nullptr);

    // What the page runs when the user asks for the usage statistics.
    const std::function<void()> &onOpenUsage() const { return m_onOpenUsage; }

private:
    std::function<void()> m_onOpenUsage;
};
