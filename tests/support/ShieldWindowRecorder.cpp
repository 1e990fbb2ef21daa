#include "ShieldWindowRecorder.h"

#include <utility>

namespace {

class RecordedWindow final : public ShieldWindow
{
public:
    explicit RecordedWindow(std::shared_ptr<ShieldWindowRecorder::Made> made)
        : m_made(std::move(made))
    {
    }
    ~RecordedWindow() override { m_made->destroyed = true; }

    void fadeIn(std::chrono::milliseconds duration) override { m_made->fadeIns.append(duration); }
    void fadeOut(std::chrono::milliseconds duration) override { m_made->fadeOuts.append(duration); }

private:
    std::shared_ptr<ShieldWindowRecorder::Made> m_made;
};

} // namespace

ShieldWindowRecorder::ShieldWindowRecorder(ShieldWindowManager *manager)
{
    manager->setWindowFactory([this](const ShieldContent &content, const QRect &frame,
                                  ShieldWindowManager::Action onUnlock, ShieldWindowManager::Action onDismiss) {
        auto made = std::make_shared<Made>();
        made->content = content;
        made->frame = frame;
        made->onUnlock = std::move(onUnlock);
        made->onDismiss = std::move(onDismiss);
        m_made.append(made);
        return std::make_unique<RecordedWindow>(made);
    });
}

ShieldWindowRecorder::Made *ShieldWindowRecorder::current() const
{
    if (m_made.isEmpty() || m_made.last()->destroyed)
        return nullptr;
    return m_made.last().get();
}

void ShieldWindowRecorder::pressUnlock() const
{
    if (Made *window = current())
        window->onUnlock();
}

void ShieldWindowRecorder::pressDismiss() const
{
    if (Made *window = current())
        window->onDismiss();
}
