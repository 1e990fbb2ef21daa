#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class AppBlocker;
class MacFocusModePill;
class ScreenTimeTracker;
class Sheet;

// Stands in for the dashboard page until it is built: a page that names itself, with the focus-mode
// pill pinned to its bottom edge that opens the focus-mode sheet.
class DashboardView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DashboardView)

public:
    explicit DashboardView(ScreenTimeTracker *tracker, AppBlocker *blocker, std::function<void()> onOpenUsage,
                           QWidget *parent = nullptr);

    // What the page runs when the user asks for the usage statistics.
    const std::function<void()> &onOpenUsage() const { return m_onOpenUsage; }

    MacFocusModePill *focusModePill() const { return m_pill; }
    // The focus-mode sheet is up (or waiting behind another sheet).
    bool showTamsoMode() const { return m_modeSheet; }
    void setShowTamsoMode(bool show);

private:
    std::function<void()> m_onOpenUsage;
    MacFocusModePill *m_pill;
    QPointer<Sheet> m_modeSheet;
};
