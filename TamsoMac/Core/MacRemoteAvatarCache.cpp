#include "TamsoMac/Core/MacRemoteAvatarCache.h"

#include <QUrl>

#include <algorithm>

#include "cloud/RemoteImage.h"
#include "platform/Clock.h"
#include "platform/SharedInstances.h"

MacRemoteAvatarCache::MacRemoteAvatarCache() = default;

MacRemoteAvatarCache::~MacRemoteAvatarCache()
{
    for (CloudCall &call : m_inFlight)
        call.cancel();
}

MacRemoteAvatarCache *MacRemoteAvatarCache::shared()
{
    return SharedInstances::get<MacRemoteAvatarCache>();
}

QImage MacRemoteAvatarCache::image(const std::optional<QString> &address)
{
    if (!address || address->isEmpty())
        return {};
    if (const QImage *cached = m_cache.object(*address))
        return *cached;
    fetch(*address);
    return {};
}

void MacRemoteAvatarCache::fetch(const QString &address)
{
    if (m_inFlight.contains(address))
        return;
    const std::chrono::milliseconds now = Clock::current().monotonic();
    const auto failed = m_failedAt.constFind(address);
    if (failed != m_failedAt.constEnd() && now - *failed < kRetryDelay)
        return;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return;

    m_inFlight.insert(address, CloudCall());
    const CloudCall call
        = RemoteImage::fetch(url, this, [this, address](const CloudResult<RemoteImage::Download> &result) {
              m_inFlight.remove(address);
              const std::chrono::milliseconds at = Clock::current().monotonic();
              if (!result) {
                  // Whatever the reason (not found, not a picture, too big, no network), nothing is
                  // cached and the address is tried again once the pause is over.
                  if (m_failedAt.size() >= kCapacity)
                      m_failedAt.removeIf([at](const auto &entry) { return at - entry.value() >= kRetryDelay; });
                  m_failedAt.insert(address, at);
                  return;
              }
              m_failedAt.remove(address);
              keep(address, result.value().image);
              emit changed();
          });
    if (m_inFlight.contains(address))
        m_inFlight[address] = call;
}

void MacRemoteAvatarCache::keep(const QString &address, const QImage &image)
{
    const qsizetype share = qsizetype(kBudgetBytes / 1024 / kCapacity);
    m_cache.insert(address, new QImage(image), std::max(share, qsizetype(image.sizeInBytes() / 1024)));
}

void MacRemoteAvatarCache::insertForTesting(const QString &address, const QImage &image)
{
    keep(address, image);
    emit changed();
}
