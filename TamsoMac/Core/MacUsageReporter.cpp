#include "TamsoMac/Core/MacUsageReporter.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

#include "TamsoMac/Core/MacAccountManager.h"
#include "cloud/CloudResult.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/SharedInstances.h"
#include "platform/UserDefaults.h"

namespace {

// Below 2^63: every value under it converts to a 64-bit count of seconds.
constexpr double kLargestStoredSeconds = 9.2e18;

} // namespace

MacUsageReporter::MacUsageReporter()
{
    load();
    MacAccountManager *account = MacAccountManager::shared();
    m_slotsUid = account->linkedUid();
    connect(account, &MacAccountManager::linkedUidChanged, this, &MacUsageReporter::linkChanged);
    m_flushTimer = Scheduler::current().every(kFlushInterval, this, [this] { flush(); });
    m_firstFlush = Scheduler::current().after(kFirstFlushDelay, this, [this] { flush(); });
}

MacUsageReporter::~MacUsageReporter()
{
    m_report.cancel();
}

MacUsageReporter *MacUsageReporter::shared()
{
    return SharedInstances::get<MacUsageReporter>();
}

QString MacUsageReporter::slotKey(qint64 secondsSince1970)
{
    return QString::number(secondsSince1970 / kSlotSeconds * kSlotSeconds);
}

qint64 MacUsageReporter::keyValue(const QString &key)
{
    bool ok = false;
    const qint64 value = key.toLongLong(&ok);
    return ok ? value : 0;
}

qint64 MacUsageReporter::startOfLocalDay()
{
    return Clock::current().now().toLocalTime().date().startOfDay().toSecsSinceEpoch();
}

void MacUsageReporter::load()
{
    const auto decodeSlots = [](const QVariant &stored) -> std::optional<QMap<QString, double>> {
        const QJsonDocument document = QJsonDocument::fromJson(UserDefaults::toData(stored).value_or(QByteArray()));
        if (!document.isObject())
            return std::nullopt;
        QMap<QString, double> buckets;
        const QJsonObject object = document.object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!it.value().isDouble())
                return std::nullopt;
            // A report sends whole seconds: a value no 64-bit count can hold is as bad as a text.
            const double seconds = it.value().toDouble();
            if (!std::isfinite(seconds) || !(std::abs(seconds) < kLargestStoredSeconds))
                return std::nullopt;
            buckets.insert(it.key(), seconds);
        }
        return buckets;
    };
    auto buckets = UserDefaults::standard()->load<QMap<QString, double>>(storageKey, decodeSlots,
                                                                         QStringLiteral("no usage slots"));
    if (!buckets)
        return;
    // A quarter hour holds 0 to 900 seconds: a figure outside that would reach today's total and the
    // report to the phone, so that slot alone is dropped.
    for (auto it = buckets->begin(); it != buckets->end();) {
        if (it.value() >= 0 && it.value() <= double(kSlotSeconds)) {
            ++it;
            continue;
        }
        Log::system(QStringLiteral("TamsoMac: Dropped stored %1 slot %2 of %3 s, outside 0 to %4 s")
                        .arg(storageKey, it.key(), QString::number(it.value(), 'g', 6))
                        .arg(kSlotSeconds));
        it = buckets->erase(it);
    }
    m_buckets = std::move(*buckets);
}

void MacUsageReporter::persist()
{
    QJsonObject object;
    for (auto it = m_buckets.cbegin(); it != m_buckets.cend(); ++it)
        object.insert(it.key(), it.value());
    UserDefaults::standard()->set(storageKey, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void MacUsageReporter::add(double seconds)
{
    if (!(seconds > 0) || !std::isfinite(seconds))
        return;
    if (!MacAccountManager::shared()->linkedUid())
        return;
    const QString key = slotKey(static_cast<qint64>(std::floor(Clock::current().nowSeconds())));
    double &slot = m_buckets[key];
    slot = std::min(slot + seconds, double(kSlotSeconds));
    persist();
}

double MacUsageReporter::todaySocialSeconds() const
{
    const qint64 start = startOfLocalDay();
    double total = 0;
    for (auto it = m_buckets.cbegin(); it != m_buckets.cend(); ++it) {
        if (keyValue(it.key()) >= start)
            total += it.value();
    }
    return total;
}

void MacUsageReporter::pruneOld()
{
    const double oldest = Clock::current().nowSeconds() - double(kRetentionSeconds);
    bool removed = false;
    for (auto it = m_buckets.begin(); it != m_buckets.end();) {
        if (double(keyValue(it.key())) < oldest) {
            it = m_buckets.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed)
        persist();
}

void MacUsageReporter::linkChanged()
{
    const std::optional<QString> uid = MacAccountManager::shared()->linkedUid();
    if (uid == m_slotsUid)
        return;
    m_slotsUid = uid;
    if (m_buckets.isEmpty())
        return;
    m_buckets.clear();
    persist();
}

void MacUsageReporter::flush()
{
    if (m_flushing)
        return;
    if (!MacAccountManager::shared()->linkedUid()) {
        if (!m_buckets.isEmpty()) {
            m_buckets.clear();
            persist();
        }
        return;
    }
    pruneOld();

    // Oldest first (keys of one length order as their times do), whole seconds, at most 120 slots.
    QJsonObject report;
    for (auto it = m_buckets.cbegin(); it != m_buckets.cend(); ++it) {
        const qint64 whole = std::min<qint64>(static_cast<qint64>(std::floor(it.value())), kSlotSeconds);
        if (whole > 0)
            report.insert(it.key(), whole);
        if (report.size() >= kMaxSlotsPerReport)
            break;
    }
    if (report.isEmpty())
        return;

    m_flushing = true;
    const QStringList sent = report.keys();
    m_report = MacAccountManager::callAuthedFunction(
        QStringLiteral("reportMacUsageFromMac"), {{QStringLiteral("buckets"), report}}, this,
        [this, sent](const CloudResult<QJsonObject> &result) {
            m_flushing = false;
            if (!result || result.value().value(QLatin1String("success")) != QJsonValue(true))
                return;
            // Slots of days that have ended are final once the server has them; today's keep growing.
            const qint64 today = startOfLocalDay();
            for (const QString &key : sent) {
                if (keyValue(key) < today)
                    m_buckets.remove(key);
            }
            persist();
        });
}
