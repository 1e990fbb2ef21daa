#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include "TamsoMac/Helpers/Bundle.h"
#include "cloud/CloudConfig.h"
#include "cloud/SecretStore.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/SharedInstances.h"

namespace {
const QByteArray kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"};
}

void TamsoTest::SetUp()
{
    m_temp = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_temp->isValid());
    for (const QByteArray &name : kVariables)
        m_savedEnv.append({name, qgetenv(name.constData())});
    const QString root = m_temp->path();
    const auto setDir = [&](const char *name, const QString &sub) {
        QDir().mkpath(root + sub);
        qputenv(name, QFile::encodeName(root + sub));
    };
    setDir("HOME", QStringLiteral("/home"));
    setDir("XDG_CONFIG_HOME", QStringLiteral("/home/.config"));
    setDir("XDG_DATA_HOME", QStringLiteral("/home/.local/share"));
    setDir("XDG_CACHE_HOME", QStringLiteral("/home/.cache"));
    setDir("XDG_RUNTIME_DIR", QStringLiteral("/run"));
    QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    m_clock = std::make_unique<ManualClock>();
    m_scheduler = std::make_unique<ManualScheduler>(*m_clock);
    Clock::setCurrent(m_clock.get());
    Scheduler::setCurrent(m_scheduler.get());
    m_platform = std::make_unique<FakePlatform>();
    Log::setSinkForTesting([this](Log::Channel, const QString &line) { m_logLines.append(line); });
    // No case reaches a real backend or keyring: the cloud is unconfigured unless a case points it at
    // the test backend, and secrets stay in memory.
    CloudConfig::setOverrideForTesting(CloudConfig {});
    m_secretStore = std::make_shared<MemorySecretStore>();
    SecretStore::setDefaultForTesting(m_secretStore);
}

void TamsoTest::TearDown()
{
    resetSharedInstancesForTesting();
    m_platform.reset();
    CloudConfig::setOverrideForTesting(std::nullopt);
    SecretStore::setDefaultForTesting(nullptr);
    m_secretStore.reset();
    Log::setSinkForTesting({});
    Bundle::setOverrideForTesting({});
    AtomicFile::setFailBeforeCommitForTesting(false);
    Scheduler::setCurrent(nullptr);
    Clock::setCurrent(nullptr);
    m_scheduler.reset();
    m_clock.reset();
    for (const auto &[name, value] : m_savedEnv) {
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
    m_savedEnv.clear();
    m_temp.reset();
}

QString TamsoTest::dataHome() const
{
    return m_temp->path() + QStringLiteral("/home/.local/share");
}

QString TamsoTest::configHome() const
{
    return m_temp->path() + QStringLiteral("/home/.config");
}

QString TamsoTest::runtimeDir() const
{
    return m_temp->path() + QStringLiteral("/run");
}

bool TamsoTest::waitFor(const std::function<bool()> &condition, std::chrono::milliseconds limit)
{
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        m_scheduler->runPending();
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
        m_scheduler->runPending();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    m_scheduler->runPending();
}
