#pragma once

#include <QList>
#include <QRect>

#include <memory>

#include "TamsoMac/Core/ShieldWindowManager.h"

// Stands in for the shield's real window: installed as the shield manager's window maker, it keeps
// what each shield was made with and lets a test press its buttons.
class ShieldWindowRecorder
{
public:
    struct Made
    {
        ShieldContent content;
        QRect frame;
        ShieldWindowManager::Action onUnlock;
        ShieldWindowManager::Action onDismiss;
        QList<std::chrono::milliseconds> fadeIns;
        QList<std::chrono::milliseconds> fadeOuts;
        bool destroyed = false;
    };

    explicit ShieldWindowRecorder(ShieldWindowManager *manager = ShieldWindowManager::shared());

    // Every window made, oldest first.
    const QList<std::shared_ptr<Made>> &made() const { return m_made; }
    int count() const { return int(m_made.size()); }
    // The newest window, if it still exists.
    Made *current() const;

    void pressUnlock() const;
    void pressDismiss() const;

private:
    QList<std::shared_ptr<Made>> m_made;
};
