#include "FakeShieldDisplay.h"

namespace {

// Counts itself in and out of the display's tally.
class Guard final : public QObject
{
public:
    explicit Guard(int &count)
        : m_count(count)
    {
        ++m_count;
    }
    ~Guard() override { --m_count; }

private:
    int &m_count;
};

} // namespace

Qt::WindowFlags FakeShieldDisplay::windowFlags() const
{
    return Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
}

std::unique_ptr<QObject> FakeShieldDisplay::keepOnTop(QWindow *window)
{
    m_windows.append(window);
    return std::make_unique<Guard>(m_keptOnTop);
}

std::unique_ptr<QObject> FakeShieldDisplay::keepOnTopWithFocus(QWindow *window)
{
    m_focused.append(window);
    return keepOnTop(window);
}
