#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

#include "TamsoMac/Models/MacChallenge.h"
#include "cloud/CloudResult.h"
#include "cloud/ListenerRegistration.h"

struct DocumentSnapshot;
struct QuerySnapshot;

// A live, read-only copy of the linked user's challenges: those the user created, those the user was
// challenged to, and the user's solo challenges, merged into one list. The account mirror starts it
// with the linked user and stops it when the link ends; it never writes to the cloud.
class MacChallengesMirror final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacChallengesMirror)

public:
    MacChallengesMirror();
    ~MacChallengesMirror() override;
    static MacChallengesMirror *shared();

    // Listens for `uid`'s challenges, after dropping whatever it listened to before.
    void start(const QString &uid);
    // Stops listening and forgets the lists; challenges() is none at once, and nothing queued before
    // is published afterwards.
    void stop();

    // None while not loaded (no link, or nothing has arrived since the last start); otherwise the
    // created challenges, then those the user was challenged to, then the solo ones, each id once
    // (at its first place) in the order the service listed them.
    const std::optional<QList<MacChallenge>> &challenges() const { return m_challenges; }

    // A document of "challenges" or "soloChallenges" as a record; none when its "type", "status" or
    // "creatorUid" is not a text. Any other field that is missing or of another type takes its empty
    // value.
    static std::optional<MacChallenge> parseP2P(const DocumentSnapshot &document);
    static std::optional<MacChallenge> parseSolo(const DocumentSnapshot &document);

    // Publishes a list as if it had arrived (screens and the gallery without a backend).
    void setChallengesForTesting(const std::optional<QList<MacChallenge>> &challenges) { setChallenges(challenges); }

signals:
    void challengesChanged();

private:
    enum class Query { creator, opponent, solo };

    void listen(Query query, const QString &collection, const QString &field, const QString &uid);
    void handleSnapshot(Query query, const CloudResult<QuerySnapshot> &event);
    QList<MacChallenge> &docs(Query query);
    void publish();
    void setChallenges(const std::optional<QList<MacChallenge>> &challenges);

    std::optional<QList<MacChallenge>> m_challenges;
    QList<ListenerRegistration> m_listeners;
    QList<MacChallenge> m_creatorDocs;
    QList<MacChallenge> m_opponentDocs;
    QList<MacChallenge> m_soloDocs;
    // Bumped by every stop, so a publication queued before it never lands after it.
    quint64 m_generation = 0;
};
