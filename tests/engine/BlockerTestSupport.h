#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>
#include <ostream>

#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/SessionSummaryWindowManager.h"
#include "TamsoMac/Core/TokenLedger.h"
#include "TamsoMac/Helpers/JsonCoding.h"
#include "TestEnvironment.h"
#include "platform/SharedInstances.h"
#include "platform/UserDefaults.h"

// One booked line of the ledger, as the balance screen lists it.
struct LedgerLine
{
    qint64 amount = 0;
    QString description;
    QString category;
    MacTokenTransaction::TxType type = MacTokenTransaction::TxType::earned;

    bool operator==(const LedgerLine &other) const = default;
};

inline void PrintTo(const LedgerLine &line, std::ostream *os)
{
    *os << '{' << line.amount << ", \"" << line.description.toStdString() << "\", \"" << line.category.toStdString()
        << "\", " << MacTokenTransaction::rawValue(line.type).toStdString() << '}';
}

// The blocker on the fake platform and the manual scheduler, with readers for what it leaves behind:
// ledger lines, the status file, notifications and the published summaries.
class BlockerTest : public TamsoTest
{
protected:
    using TxType = MacTokenTransaction::TxType;

    static inline const QString kWatchdogLabel = QStringLiteral("com.tamso.mac.watchdog");

    AppBlocker &blocker() { return *AppBlocker::shared(); }
    UserDefaults &defaults() { return *UserDefaults::standard(); }
    SessionSummaryWindowManager &summaries() { return *SessionSummaryWindowManager::shared(); }

    // A new process: every model is made again from what is stored.
    void restart() { resetSharedInstancesForTesting(); }
    // A new process on a machine where nothing was ever stored.
    void startOver()
    {
        resetSharedInstancesForTesting();
        QFile::remove(UserDefaults::standardFilePath());
        QFile::remove(statusFilePath());
    }

    // Runs what was left for a later turn of the event loop (summaries, notifications, settlements).
    void runPosted() { scheduler().runPending(); }

    QList<LedgerLine> ledger() const
    {
        QList<LedgerLine> lines;
        for (const MacTokenTransaction &entry : TokenLedger::shared()->transactions())
            lines.append({entry.amount, entry.description, entry.category, entry.type});
        return lines;
    }

    QString statusFilePath() const { return dataHome() + QStringLiteral("/tamso/hard_session.json"); }
    // The end the status file announces, seconds since 2001; none without a readable file.
    std::optional<double> statusEndsAt() const
    {
        QFile file(statusFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QJsonValue endsAt = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("endsAt"));
        if (!endsAt.isDouble())
            return std::nullopt;
        return endsAt.toDouble();
    }

    QList<FakeNotifications::Posted> notifications() { return platform().notifications.posted(); }

    // A running app that the blocker can hide.
    RunningApplication runApp(const QString &bundleId, const QString &name = {})
    {
        const RunningApplication app = platform().workspace.makeApplication(bundleId, name);
        platform().workspace.addRunning(app);
        return app;
    }

    QDateTime now() { return Clock::current().now(); }
};
