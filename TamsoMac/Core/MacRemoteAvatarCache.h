#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

#include "cloud/CloudCall.h"

// Friends' photos by their web address, in memory for the whole process (unlinking included). Screens
// ask on every draw; a miss starts one download per address and the screens hear changed() when a
// picture has arrived. Downloads go through RemoteImage, with its limits on scheme, size, time and
// decoded size.
class MacRemoteAvatarCache final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacRemoteAvatarCache)

public:
    MacRemoteAvatarCache();
    ~MacRemoteAvatarCache() override;
    static MacRemoteAvatarCache *shared();

    // The picture at `address`, or a null image: at once for none or an empty text; for an address
    // not cached yet, while its download runs (starting it when none runs and the address did not
    // just fail).
    QImage image(const std::optional<QString> &address);

    // The pictures kept, at most this many and this many bytes decoded (a photo may decode to 16 MB);
    // the least recently shown leaves first.
    static constexpr int kCapacity = 128;
    static constexpr qint64 kBudgetBytes = 64 * 1024 * 1024;
    // An address whose download failed is not tried again before this has passed, so screens that
    // redraw many times a second do not hammer a broken address.
    static constexpr std::chrono::seconds kRetryDelay {60};

    // Stores a picture as if its download had finished (the gallery, without a network).
    void insertForTesting(const QString &address, const QImage &image);

signals:
    // A picture was stored; ask again.
    void changed();

private:
    void fetch(const QString &address);
    void keep(const QString &address, const QImage &image);

    // Costs in KiB; no picture costs less than its share of the budget, so the count stays bounded too.
    QCache<QString, QImage> m_cache {qsizetype(kBudgetBytes / 1024)};
    QHash<QString, CloudCall> m_inFlight;
    // Monotonic time of each address's last failure.
    QHash<QString, std::chrono::milliseconds> m_failedAt;
};
