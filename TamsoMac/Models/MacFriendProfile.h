#pragma once

#include <QString>

#include <optional>

// A friend of the linked phone account, as read from the friend's user document.
struct MacFriendProfile
{
    QString uid;
    std::optional<QString> displayName;
    std::optional<QString> nickname;
    // The address of the profile photo, for MacRemoteAvatarCache.
    std::optional<QString> photoURL;
    // Days.
    qint64 streak = 0;

    bool operator==(const MacFriendProfile &other) const = default;

    // The name a row shows: the display name in lower case, else "@" and the nickname in lower case,
    // else the localised "friend".
    QString label() const;
};
