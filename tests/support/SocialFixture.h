#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class TestBackend;

// The social side of a linked phone account, small but with every kind of case in it: friends (one
// blocked, one whose document is gone, one who keeps off the leaderboard), pending and answered
// friend requests, two-user and solo challenges of each type in several states, and ranking data of
// all three kinds (transactions, day summaries, usage by day). Everything is dated around `now`, as
// a phone in UTC+3 would write it. The development backend serves it; tests and screens can read the
// documents as they are.
class SocialFixture
{
public:
    struct Document
    {
        QString path;
        QVariantMap fields;
    };

    // The phone's offset from UTC that the claims in the user's transactions tell.
    static constexpr int phoneOffsetSeconds = 3 * 3600;
    static inline const QString mia = QStringLiteral("f-mia");
    static inline const QString leo = QStringLiteral("f-leo");
    static inline const QString noor = QStringLiteral("f-noor");
    static inline const QString sam = QStringLiteral("f-sam");
    // Blocked by the user: listed as a friend, never shown or ranked.
    static inline const QString kai = QStringLiteral("f-kai");
    // Listed as a friend, but the document is gone.
    static inline const QString gone = QStringLiteral("f-gone");

    // The documents for user `uid`: its own fields to lay over its user document, the friends' user
    // documents, the friend requests and the challenges. `photoUrl` turns a photo's file name (one of
    // photos()) into its address.
    static QList<Document> documents(const QString &uid, const QDateTime &now,
                                     const std::function<QString(const QString &)> &photoUrl);
    // The friends' profile photos and avatar frames as PNG files, by name.
    static QHash<QString, QByteArray> photos();

    // Serves it all from `backend` for `uid`: the photos as files, the user's own document patched
    // (created when missing), the other documents replaced.
    static void seed(TestBackend &backend, const QString &uid, const QDateTime &now);
};
