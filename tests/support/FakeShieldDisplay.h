#pragma once

#include <QList>
#include <QPointer>
#include <QWindow>

#include "platform/ShieldDisplay.h"

// A main screen that a test can take away, and a record of the windows kept on top.
class FakeShieldDisplay final : public ShieldDisplay
{
public:
    void setMainScreenFrame(const std::optional<QRect> &frame) { m_frame = frame; }
    // As on a desktop that nothing composes when false.
    void setShowsTranslucentWindows(bool shows) { m_translucent = shows; }

    // The windows kept on top now (guards still alive).
    int windowsKeptOnTop() const { return m_keptOnTop; }
    // Every window ever asked to be kept on top.
    const QList<QPointer<QWindow>> &windows() const { return m_windows; }
    // Those of them that also asked for the keyboard focus.
    const QList<QPointer<QWindow>> &focusedWindows() const { return m_focused; }

    std::optional<QRect> mainScreenFrame() const override { return m_frame; }
    Qt::WindowFlags windowFlags() const override;
    std::unique_ptr<QObject> keepOnTop(QWindow *window) override;
    std::unique_ptr<QObject> keepOnTopWithFocus(QWindow *window) override;
    bool showsTranslucentWindows() const override { return m_translucent; }

private:
    std::optional<QRect> m_frame = QRect(0, 0, 1440, 900);
    bool m_translucent = true;
    int m_keptOnTop = 0;
    QList<QPointer<QWindow>> m_windows;
    QList<QPointer<QWindow>> m_focused;
};
