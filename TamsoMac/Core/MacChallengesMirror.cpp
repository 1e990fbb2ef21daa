#include "TamsoMac/Core/MacChallengesMirror.h"

#include <QSet>

#include "cloud/DocumentClient.h"
#include "cloud/DocumentQuery.h"
#include "cloud/DocumentSnapshot.h"
#include "cloud/DocumentValue.h"
#include "platform/Scheduler.h"
#include "platform/SharedInstances.h"

namespace {

class Fields
{
public:
    explicit Fields(const QVariantMap &data)
        : m_data(data)
    {
    }

    std::optional<QString> text(const char *key) const { return DocumentValue::text(value(key)); }
    std::optional<double> number(const char *key) const { return DocumentValue::number(value(key)); }
    std::optional<bool> boolean(const char *key) const { return DocumentValue::boolean(value(key)); }
    // Both a stored timestamp and a plain date decode to a time.
    std::optional<QDateTime> time(const char *key) const { return DocumentValue::timestamp(value(key)); }
    qint64 wholeNumber(const char *key) const { return DocumentValue::integer(value(key)).value_or(0); }

private:
    QVariant value(const char *key) const { return m_data.value(QLatin1String(key)); }

    const QVariantMap &m_data;
};

// The fields both collections share; none when a required one is missing.
std::optional<MacChallenge> commonFields(const DocumentSnapshot &document, const Fields &fields,
                                         MacChallenge::Kind kind)
{
    const auto type = fields.text("type");
    const auto status = fields.text("status");
    const auto creatorUid = fields.text("creatorUid");
    if (!type || !status || !creatorUid)
        return std::nullopt;
    MacChallenge challenge;
    challenge.id = document.id();
    challenge.kind = kind;
    challenge.typeRaw = *type;
    challenge.status = *status;
    challenge.stake = fields.wholeNumber("stake");
    challenge.durationDays = fields.wholeNumber("durationDays");
    challenge.createdAt = fields.time("createdAt");
    challenge.startsAt = fields.time("startsAt");
    challenge.endsAt = fields.time("endsAt");
    challenge.creatorUid = *creatorUid;
    challenge.appDisplayName = fields.text("appDisplayName");
    return challenge;
}

// The nickname when it is a text (an empty one too), else the display name.
std::optional<QString> name(const Fields &fields, const char *nicknameKey, const char *displayNameKey)
{
    if (const auto nickname = fields.text(nicknameKey))
        return nickname;
    return fields.text(displayNameKey);
}

} // namespace

MacChallengesMirror::MacChallengesMirror() = default;

MacChallengesMirror::~MacChallengesMirror()
{
    for (ListenerRegistration &listener : m_listeners)
        listener.remove();
}

MacChallengesMirror *MacChallengesMirror::shared()
{
    return SharedInstances::get<MacChallengesMirror>();
}

void MacChallengesMirror::start(const QString &uid)
{
    stop();
    listen(Query::creator, QStringLiteral("challenges"), QStringLiteral("creatorUid"), uid);
    listen(Query::opponent, QStringLiteral("challenges"), QStringLiteral("opponentUid"), uid);
    listen(Query::solo, QStringLiteral("soloChallenges"), QStringLiteral("creatorUid"), uid);
}

void MacChallengesMirror::stop()
{
    ++m_generation;
    for (ListenerRegistration &listener : m_listeners)
        listener.remove();
    m_listeners.clear();
    m_creatorDocs.clear();
    m_opponentDocs.clear();
    m_soloDocs.clear();
    setChallenges(std::nullopt);
}

void MacChallengesMirror::listen(Query query, const QString &collection, const QString &field, const QString &uid)
{
    const DocumentQuery documents = DocumentQuery(DocumentPath {collection}).whereEqualTo(field, uid);
    m_listeners.append(DocumentClient::shared()->addQueryListener(
        documents, this, [this, query](const CloudResult<QuerySnapshot> &event) { handleSnapshot(query, event); }));
}

void MacChallengesMirror::handleSnapshot(Query query, const CloudResult<QuerySnapshot> &event)
{
    // A failed listener keeps its last list; the other two go on.
    if (!event)
        return;
    QList<MacChallenge> parsed;
    for (const DocumentSnapshot &document : event.value().documents) {
        const auto challenge = query == Query::solo ? parseSolo(document) : parseP2P(document);
        if (challenge)
            parsed.append(*challenge);
    }
    docs(query) = parsed;
    publish();
}

QList<MacChallenge> &MacChallengesMirror::docs(Query query)
{
    switch (query) {
    case Query::creator:
        return m_creatorDocs;
    case Query::opponent:
        return m_opponentDocs;
    case Query::solo:
        break;
    }
    return m_soloDocs;
}

void MacChallengesMirror::publish()
{
    // A challenge the user both created and was challenged to (or a solo id that repeats a two-user
    // one) is listed once, where it first appears.
    QList<MacChallenge> merged;
    QSet<QString> seen;
    for (const QList<MacChallenge> *list : {&m_creatorDocs, &m_opponentDocs, &m_soloDocs}) {
        for (const MacChallenge &challenge : *list) {
            if (seen.contains(challenge.id))
                continue;
            seen.insert(challenge.id);
            merged.append(challenge);
        }
    }
    Scheduler::current().post(this, [this, generation = m_generation, merged = std::move(merged)] {
        if (generation == m_generation)
            setChallenges(merged);
    });
}

void MacChallengesMirror::setChallenges(const std::optional<QList<MacChallenge>> &challenges)
{
    if (m_challenges == challenges)
        return;
    m_challenges = challenges;
    emit challengesChanged();
}

std::optional<MacChallenge> MacChallengesMirror::parseP2P(const DocumentSnapshot &document)
{
    const Fields fields(document.data);
    auto challenge = commonFields(document, fields, MacChallenge::Kind::p2p);
    if (!challenge)
        return std::nullopt;
    challenge->opponentUid = fields.text("opponentUid");
    challenge->creatorName = name(fields, "creatorNickname", "creatorDisplayName");
    challenge->opponentName = name(fields, "opponentNickname", "opponentDisplayName");
    challenge->winnerUid = fields.text("winnerUid");
    challenge->creatorScore = fields.number("creatorScore");
    challenge->opponentScore = fields.number("opponentScore");
    challenge->creatorScoreBucket = fields.text("creatorScoreBucket");
    challenge->opponentScoreBucket = fields.text("opponentScoreBucket");
    challenge->creatorOpenedAt = fields.time("creatorOpenedAt");
    challenge->opponentOpenedAt = fields.time("opponentOpenedAt");
    return challenge;
}

std::optional<MacChallenge> MacChallengesMirror::parseSolo(const DocumentSnapshot &document)
{
    const Fields fields(document.data);
    auto challenge = commonFields(document, fields, MacChallenge::Kind::solo);
    if (!challenge)
        return std::nullopt;
    challenge->soloWon = fields.boolean("won");
    challenge->creatorScore = fields.number("score");
    challenge->creatorScoreBucket = fields.text("scoreBucket");
    challenge->creatorOpenedAt = fields.time("openedAt");
    return challenge;
}
