#pragma once

#include <QHash>
#include <QWidget>

#include <functional>

#include "TamsoMac/Core/PermissionsManager.h"

class MacPaintedButton;
class MacPermissionRow;
class QVBoxLayout;

// The step on which the user lets the app see other applications' windows and read the address of
// each installed browser's open page: one row per permission with its state and a button that asks
// for it, "continue" once everything is granted and "skip for now" while something is missing. It
// owns its own permissions model and re-reads it every second while it is on screen. It draws no
// background; its host does.
class MacPermissionsStepView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacPermissionsStepView)

public:
    using Action = std::function<void()>;

    // What the footer shows for a state of the permissions.
    struct Footer
    {
        bool continueEnabled = false;
        bool showsSkip = true;
    };
    static Footer footer(bool allGranted);
    // A browser row's texts: its name in lower case (never translated) and the line under it.
    static QString browserTitle(const PermissionsManager::BrowserPermission &browser);
    static QString browserSubtitle(const PermissionsManager::BrowserPermission &browser);

    // onContinue runs for both "continue" and "skip for now".
    explicit MacPermissionsStepView(Action onContinue, QWidget *parent = nullptr);

    PermissionsManager *permissions() const { return m_permissions; }
    MacPermissionRow *accessibilityRow() const { return m_accessibilityRow; }
    // The browsers' rows in the model's order.
    QList<MacPermissionRow *> browserRows() const;
    MacPaintedButton *continueButton() const { return m_continue; }
    MacPaintedButton *skipButton() const { return m_skip; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showState();
    void rebuildBrowserRows();

    Action m_onContinue;
    PermissionsManager *m_permissions;
    MacPermissionRow *m_accessibilityRow;
    QVBoxLayout *m_rows;
    QList<QString> m_browserIds;
    QHash<QString, MacPermissionRow *> m_browserRows;
    MacPaintedButton *m_continue;
    MacPaintedButton *m_skip;
};
