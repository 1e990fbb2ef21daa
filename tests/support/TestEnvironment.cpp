#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>

void TamsoTest::SetUp()
{
    m_sandbox = std::make_unique<TestSandbox>();
    ASSERT_TRUE(m_sandbox->isValid());
}

void TamsoTest::TearDown()
{
    m_sandbox.reset();
}

bool TamsoTest::waitFor(const std::function<bool()> &condition, std::chrono::milliseconds limit)
{
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        scheduler().runPending();
        if (condition())
            return true;
        if (elapsed.elapsed() > limit.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void TamsoTest::settle(std::chrono::milliseconds duration)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < duration.count()) {
        scheduler().runPending();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    scheduler().runPending();
}
