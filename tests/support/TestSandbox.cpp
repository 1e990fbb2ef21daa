#include "TestSandbox.h"

#include <QDir>
#include <QFile>

#include "TamsoMac/Helpers/Bundle.h"
#include "cloud/CloudConfig.h"
#include "cloud/SecretStore.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/SharedInstances.h"

namespace {
const QByteArray kVariables[]
    = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"};
}

TestSandbox::TestSandbox(const QString &parentFolder)
    : m_temp(parentFolder.isEmpty() ? std::make_unique<QTemporaryDir>()
                                    : std::make_unique<QTemporaryDir>(parentFolder + QStringLiteral("/tamso-XXXXXX")))
{
    if (!m_temp->isValid())
        return;
    m_valid = true;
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
    setDir("XDG_STATE_HOME", QStringLiteral("/home/.local/state"));
    setDir("XDG_RUNTIME_DIR", QStringLiteral("/run"));
    QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    m_clock = std::make_unique<ManualClock>();
    m_scheduler = std::make_unique<ManualScheduler>(*m_clock);
    Clock::setCurrent(m_clock.get());
    Scheduler::setCurrent(m_scheduler.get());
    m_platform = std::make_unique<FakePlatform>();
    Log::setSinkForTesting([this](Log::Channel, const QString &line) { m_logLines.append(line); });
    // Nothing here reaches a real backend or keyring: the cloud is unconfigured unless the code using
    // the sandbox points it at the test backend, and secrets stay in memory.
    CloudConfig::setOverrideForTesting(CloudConfig {});
    m_secretStore = std::make_shared<MemorySecretStore>();
    SecretStore::setDefaultForTesting(m_secretStore);
}

TestSandbox::~TestSandbox()
{
    if (!m_valid)
        return;
    resetSharedInstancesForTesting();
    m_platform.reset();
    CloudConfig::setOverrideForTesting(std::nullopt);
    SecretStore::setDefaultForTesting(nullptr);
    m_secretStore.reset();
    Log::setSinkForTesting({});
    Bundle::setOverrideForTesting({});
    AtomicFile::setFailBeforeCommitForTesting(false);
    AtomicFile::setCommitObserverForTesting({});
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
}

QString TestSandbox::dataHome() const
{
    return m_temp->path() + QStringLiteral("/home/.local/share");
}

QString TestSandbox::configHome() const
{
    return m_temp->path() + QStringLiteral("/home/.config");
}

QString TestSandbox::stateHome() const
{
    return m_temp->path() + QStringLiteral("/home/.local/state");
}

QString TestSandbox::runtimeDir() const
{
    return m_temp->path() + QStringLiteral("/run");
}
