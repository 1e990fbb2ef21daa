#include "TamsoMac/Models/MacChallenge.h"

#include <QHash>

#include <cmath>

#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/Saturating.h"
#include "platform/Clock.h"

namespace {

bool isRunningStatus(const QString &status)
{
    return status == QLatin1String("pending") || status == QLatin1String("active");
}

// Whole units, truncated toward zero; a score that is no finite number has no text.
std::optional<QString> wholeScore(const std::optional<double> &score)
{
    if (!score || !std::isfinite(*score))
        return std::nullopt;
    return QString::number(Saturating::truncate(*score));
}

} // namespace

bool MacChallenge::hasStarted() const
{
    return !startsAt || *startsAt <= Clock::current().now();
}

QString MacChallenge::typeTitle() const
{
    if (typeRaw == QLatin1String("moreTokens"))
        return tamsoText(QStringLiteral("more tokens"));
    if (typeRaw == QLatin1String("lessScrollTime"))
        return tamsoText(QStringLiteral("less scroll time"));
    if (typeRaw == QLatin1String("lessAppTime"))
        return tamsoText(QStringLiteral("less in app"));
    if (typeRaw == QLatin1String("dontOpenApp"))
        return tamsoText(QStringLiteral("don't open app"));
    return typeRaw;
}

std::optional<MacChallenge::Outcome> MacChallenge::outcome(const QString &uid) const
{
    if (kind == Kind::solo) {
        if ((status == QLatin1String("completed") || status == QLatin1String("expired")) && soloWon)
            return *soloWon ? Outcome::won : Outcome::lost;
        return std::nullopt;
    }
    if (status == QLatin1String("forfeited"))
        return Outcome::draw;
    if (status == QLatin1String("completed")) {
        if (!winnerUid)
            return Outcome::draw;
        return *winnerUid == uid ? Outcome::won : Outcome::lost;
    }
    return std::nullopt;
}

std::optional<QString> MacChallenge::opponentLabel(const QString &uid) const
{
    if (kind == Kind::solo)
        return std::nullopt;
    const std::optional<QString> &name = uid == creatorUid ? opponentName : creatorName;
    if (name && !name->isEmpty())
        return *name;
    return tamsoText(QStringLiteral("friend"));
}

std::optional<QString> MacChallenge::resultLine(bool mine, const QString &uid) const
{
    const bool ownSideIsCreator = kind == Kind::solo || uid == creatorUid;
    const bool creatorSide = mine == ownSideIsCreator;
    const std::optional<double> &score = creatorSide ? creatorScore : opponentScore;
    const std::optional<QString> &bucket = creatorSide ? creatorScoreBucket : opponentScoreBucket;
    const std::optional<QDateTime> &openedAt = creatorSide ? creatorOpenedAt : opponentOpenedAt;

    if (typeRaw == QLatin1String("moreTokens")) {
        const auto whole = wholeScore(score);
        if (!whole)
            return std::nullopt;
        return *whole + QLatin1Char(' ') + tamsoText(QStringLiteral("tokens"));
    }
    if (typeRaw == QLatin1String("lessScrollTime") || typeRaw == QLatin1String("lessAppTime")) {
        if (!bucket)
            return std::nullopt;
        return bucketLabel(*bucket);
    }
    if (typeRaw == QLatin1String("dontOpenApp")) {
        if (openedAt)
            return tamsoText(QStringLiteral("opened app"));
        if (isRunningStatus(status))
            return std::nullopt;
        return tamsoText(QStringLiteral("never opened"));
    }
    return wholeScore(score);
}

QString MacChallenge::bucketLabel(const QString &bucket)
{
    // The keys of the string tables: "≈" is U+2248, the dash U+2013.
    static const QHash<QString, QString> labels {
        {QStringLiteral("lt5"), QStringLiteral("≈ 0–5 min")},
        {QStringLiteral("lt10"), QStringLiteral("≈ 5–10 min")},
        {QStringLiteral("lt15"), QStringLiteral("≈ 10–15 min")},
        {QStringLiteral("lt30"), QStringLiteral("≈ 15–30 min")},
        {QStringLiteral("lt45"), QStringLiteral("≈ 30–45 min")},
        {QStringLiteral("lt1h"), QStringLiteral("≈ 45–60 min")},
        {QStringLiteral("lt90"), QStringLiteral("≈ 1–1.5h")},
        {QStringLiteral("lt2h"), QStringLiteral("≈ 1.5–2h")},
        {QStringLiteral("lt3h"), QStringLiteral("≈ 2–3h")},
        {QStringLiteral("lt4h"), QStringLiteral("≈ 3–4h")},
        {QStringLiteral("lt6h"), QStringLiteral("≈ 4–6h")},
        {QStringLiteral("lt8h"), QStringLiteral("≈ 6–8h")},
        {QStringLiteral("gte8h"), QStringLiteral("8h+")},
    };
    const auto it = labels.constFind(bucket);
    if (it == labels.constEnd())
        return bucket;
    return tamsoText(*it);
}
