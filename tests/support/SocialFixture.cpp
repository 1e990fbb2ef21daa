#include "SocialFixture.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QTimeZone>

#include <cmath>

#include "TestBackend.h"

namespace {

constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 24 * kHour;

QString dayKey(const QDate &date)
{
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

// A plain portrait: a two-tone backdrop with a head and shoulders, drawn pixel by pixel so that it
// needs nothing but the image class (the development backend has no GUI).
QByteArray portrait(const QColor &back, const QColor &figure)
{
    constexpr int side = 96;
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double dx = x - side / 2.0;
            const double headY = y - side * 0.38;
            const double shouldersY = y - side * 0.98;
            const bool head = dx * dx + headY * headY <= std::pow(side * 0.19, 2);
            const bool shoulders
                = dx * dx / std::pow(side * 0.38, 2) + shouldersY * shouldersY / std::pow(side * 0.4, 2) <= 1;
            const QColor base = back.lighter(100 + y * 30 / side);
            image.setPixelColor(x, y, head || shoulders ? figure : base);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QVariantMap transaction(const QString &type, qint64 amount, qint64 date, qint64 claimedAt)
{
    return {{QStringLiteral("type"), type},
            {QStringLiteral("amount"), amount},
            {QStringLiteral("date"), date},
            {QStringLiteral("claimedAt"), claimedAt},
            {QStringLiteral("description"),
             type == QLatin1String("earned") ? QStringLiteral("Daily claim") : QStringLiteral("Unlocked: Safari")},
            {QStringLiteral("category"), QStringLiteral("tamso")}};
}

// Daily claims as the phone books them: dated at the phone's midnight of the day they pay for,
// claimed in the morning after.
QVariantList claims(const QDate &today, const QTimeZone &phone, int days, qint64 base, qint64 step)
{
    QVariantList list;
    for (int back = 0; back < days; ++back) {
        const qint64 midnight = today.addDays(-back).startOfDay(phone).toSecsSinceEpoch();
        list.append(transaction(QStringLiteral("earned"), base + step * ((back * 7) % 5), midnight,
                                midnight + 8 * kHour + 20 * 60));
    }
    return list;
}

} // namespace

QList<SocialFixture::Document> SocialFixture::documents(const QString &uid, const QDateTime &now,
                                                        const std::function<QString(const QString &)> &photoUrl)
{
    const QTimeZone phone(phoneOffsetSeconds);
    const QDate today = now.toTimeZone(phone).date();
    const auto daysFromNow = [&now](double days) { return now.addSecs(static_cast<qint64>(days * kDay)); };
    const QString users = QStringLiteral("users/");
    QList<Document> documents;

    // The user: claims of the last ten days tell the phone's time zone; a spend and a same-day bonus
    // do not count as claims.
    QVariantList ownTransactions = claims(today, phone, 10, 900, 60);
    const qint64 nowSeconds = now.toSecsSinceEpoch();
    ownTransactions.append(transaction(QStringLiteral("spent"), -200, nowSeconds - 2 * kHour, nowSeconds - 2 * kHour));
    ownTransactions.append(transaction(QStringLiteral("earned"), 50, nowSeconds - kHour, nowSeconds - kHour + 60));
    documents.append({users + uid,
                      {{QStringLiteral("progressProfileDisplayName"), QStringLiteral("Alex Moreau")},
                       {QStringLiteral("progressProfileNickname"), QStringLiteral("alex")},
                       {QStringLiteral("progressStreakCurrent"), 12},
                       {QStringLiteral("friendIds"), QStringList {mia, leo, kai, noor, gone, sam}},
                       {QStringLiteral("blockedUids"), QStringList {kai}},
                       {QStringLiteral("progressTokenTransactions"), ownTransactions}}});

    // Friends, each ranked from another kind of data.
    documents.append({users + mia,
                      {{QStringLiteral("progressProfileDisplayName"), QStringLiteral("Mia Park")},
                       {QStringLiteral("progressProfileNickname"), QStringLiteral("mia.p")},
                       {QStringLiteral("profilePhotoURL"), photoUrl(QStringLiteral("mia.png"))},
                       {QStringLiteral("avatarFrameURLs"),
                        QVariantMap {{QStringLiteral("bigJoy"), photoUrl(QStringLiteral("mia-joy.png"))}}},
                       {QStringLiteral("progressStreakCurrent"), 34},
                       {QStringLiteral("friendIds"), QStringList {uid}},
                       {QStringLiteral("progressTokenTransactions"), claims(today, phone, 30, 1000, 90)}}});
    QVariantMap leoSummaries;
    for (int back = 1; back <= 12; ++back) {
        leoSummaries.insert(dayKey(today.addDays(-back)),
                            QVariantMap {{QStringLiteral("momentTokens"), 700 + back * 13},
                                         {QStringLiteral("physicalTokens"), 120},
                                         {QStringLiteral("bonusTokens"), back % 3 == 0 ? 50 : 0}});
    }
    documents.append({users + leo,
                      {{QStringLiteral("progressProfileDisplayName"), QStringLiteral("Leo")},
                       {QStringLiteral("profilePhotoURL"), photoUrl(QStringLiteral("leo.png"))},
                       {QStringLiteral("progressStreakCurrent"), 5},
                       {QStringLiteral("daySummaries"), leoSummaries}}});
    QVariantMap noorUsage;
    for (int back = 0; back < 30; ++back)
        noorUsage.insert(dayKey(today.addDays(-back)), (back * 1733 + 2400) % 14000);
    documents.append({users + noor,
                      {{QStringLiteral("progressProfileNickname"), QStringLiteral("noor")},
                       {QStringLiteral("progressStreakCurrent"), 90},
                       {QStringLiteral("usageByDay"), noorUsage}}});
    documents.append({users + sam,
                      {{QStringLiteral("progressProfileDisplayName"), QStringLiteral("Sam Okafor")},
                       {QStringLiteral("progressProfileNickname"), QStringLiteral("sam")},
                       {QStringLiteral("profilePhotoURL"), photoUrl(QStringLiteral("sam.png"))},
                       {QStringLiteral("progressStreakCurrent"), 2},
                       {QStringLiteral("rankingOptIn"), false},
                       {QStringLiteral("progressTokenTransactions"), claims(today, phone, 3, 1400, 0)}}});
    documents.append({users + kai,
                      {{QStringLiteral("progressProfileDisplayName"), QStringLiteral("Kai")},
                       {QStringLiteral("profilePhotoURL"), photoUrl(QStringLiteral("kai.png"))}}});

    const QString requests = users + uid + QStringLiteral("/friendRequests/");
    documents.append({requests + QStringLiteral("req-1"),
                      {{QStringLiteral("status"), QStringLiteral("pending")},
                       {QStringLiteral("fromUid"), QStringLiteral("x-ivy")}}});
    documents.append({requests + QStringLiteral("req-2"),
                      {{QStringLiteral("status"), QStringLiteral("pending")},
                       {QStringLiteral("fromUid"), QStringLiteral("x-tom")}}});
    documents.append({requests + QStringLiteral("req-3"),
                      {{QStringLiteral("status"), QStringLiteral("accepted")}, {QStringLiteral("fromUid"), mia}}});

    const QString challenges = QStringLiteral("challenges/");
    documents.append({challenges + QStringLiteral("ch-tokens"),
                      {{QStringLiteral("type"), QStringLiteral("moreTokens")},
                       {QStringLiteral("status"), QStringLiteral("active")},
                       {QStringLiteral("stake"), 200},
                       {QStringLiteral("durationDays"), 7},
                       {QStringLiteral("createdAt"), daysFromNow(-3)},
                       {QStringLiteral("startsAt"), daysFromNow(-2)},
                       {QStringLiteral("endsAt"), daysFromNow(5)},
                       {QStringLiteral("creatorUid"), uid},
                       {QStringLiteral("creatorNickname"), QStringLiteral("alex")},
                       {QStringLiteral("opponentUid"), mia},
                       {QStringLiteral("opponentNickname"), QStringLiteral("mia.p")},
                       {QStringLiteral("opponentDisplayName"), QStringLiteral("Mia Park")},
                       {QStringLiteral("creatorScore"), 1240.0},
                       {QStringLiteral("opponentScore"), 980.5}}});
    documents.append({challenges + QStringLiteral("ch-scroll"),
                      {{QStringLiteral("type"), QStringLiteral("lessScrollTime")},
                       {QStringLiteral("status"), QStringLiteral("completed")},
                       {QStringLiteral("stake"), 500},
                       {QStringLiteral("durationDays"), 7},
                       {QStringLiteral("createdAt"), daysFromNow(-10)},
                       {QStringLiteral("startsAt"), daysFromNow(-9)},
                       {QStringLiteral("endsAt"), daysFromNow(-2)},
                       {QStringLiteral("creatorUid"), leo},
                       {QStringLiteral("creatorDisplayName"), QStringLiteral("Leo")},
                       {QStringLiteral("opponentUid"), uid},
                       {QStringLiteral("opponentNickname"), QStringLiteral("alex")},
                       {QStringLiteral("winnerUid"), uid},
                       {QStringLiteral("creatorScoreBucket"), QStringLiteral("lt2h")},
                       {QStringLiteral("opponentScoreBucket"), QStringLiteral("lt45")}}});
    documents.append({challenges + QStringLiteral("ch-app"),
                      {{QStringLiteral("type"), QStringLiteral("dontOpenApp")},
                       {QStringLiteral("status"), QStringLiteral("pending")},
                       {QStringLiteral("stake"), 100},
                       {QStringLiteral("durationDays"), 3},
                       {QStringLiteral("createdAt"), daysFromNow(-0.2)},
                       {QStringLiteral("startsAt"), daysFromNow(1)},
                       {QStringLiteral("endsAt"), daysFromNow(4)},
                       {QStringLiteral("creatorUid"), uid},
                       {QStringLiteral("creatorNickname"), QStringLiteral("alex")},
                       {QStringLiteral("opponentUid"), noor},
                       {QStringLiteral("opponentNickname"), QStringLiteral("noor")},
                       {QStringLiteral("appDisplayName"), QStringLiteral("Instagram")}}});
    documents.append({challenges + QStringLiteral("ch-forfeit"),
                      {{QStringLiteral("type"), QStringLiteral("lessAppTime")},
                       {QStringLiteral("status"), QStringLiteral("forfeited")},
                       {QStringLiteral("stake"), 300},
                       {QStringLiteral("durationDays"), 5},
                       {QStringLiteral("startsAt"), daysFromNow(-6)},
                       {QStringLiteral("endsAt"), daysFromNow(-1)},
                       {QStringLiteral("creatorUid"), mia},
                       {QStringLiteral("creatorNickname"), QStringLiteral("mia.p")},
                       {QStringLiteral("opponentUid"), uid},
                       {QStringLiteral("opponentNickname"), QStringLiteral("alex")},
                       {QStringLiteral("appDisplayName"), QStringLiteral("TikTok")},
                       {QStringLiteral("creatorScoreBucket"), QStringLiteral("lt30")},
                       {QStringLiteral("opponentScoreBucket"), QStringLiteral("lt1h")}}});
    // A document an older phone left without its status: never listed.
    documents.append({challenges + QStringLiteral("ch-broken"),
                      {{QStringLiteral("type"), QStringLiteral("moreTokens")},
                       {QStringLiteral("creatorUid"), uid},
                       {QStringLiteral("opponentUid"), leo}}});

    const QString solo = QStringLiteral("soloChallenges/");
    documents.append({solo + QStringLiteral("solo-scroll"),
                      {{QStringLiteral("type"), QStringLiteral("lessScrollTime")},
                       {QStringLiteral("status"), QStringLiteral("active")},
                       {QStringLiteral("durationDays"), 7},
                       {QStringLiteral("startsAt"), daysFromNow(-1)},
                       {QStringLiteral("endsAt"), daysFromNow(6)},
                       {QStringLiteral("creatorUid"), uid},
                       {QStringLiteral("scoreBucket"), QStringLiteral("lt30")}}});
    documents.append({solo + QStringLiteral("solo-app"),
                      {{QStringLiteral("type"), QStringLiteral("dontOpenApp")},
                       {QStringLiteral("status"), QStringLiteral("expired")},
                       {QStringLiteral("stake"), 150},
                       {QStringLiteral("durationDays"), 3},
                       {QStringLiteral("startsAt"), daysFromNow(-5)},
                       {QStringLiteral("endsAt"), daysFromNow(-2)},
                       {QStringLiteral("creatorUid"), uid},
                       {QStringLiteral("won"), false},
                       {QStringLiteral("openedAt"), daysFromNow(-3.5)},
                       {QStringLiteral("appDisplayName"), QStringLiteral("YouTube")}}});
    documents.append({solo + QStringLiteral("solo-tokens"),
                      {{QStringLiteral("type"), QStringLiteral("moreTokens")},
                       {QStringLiteral("status"), QStringLiteral("completed")},
                       {QStringLiteral("stake"), 250},
                       {QStringLiteral("durationDays"), 7},
                       {QStringLiteral("startsAt"), daysFromNow(-14)},
                       {QStringLiteral("endsAt"), daysFromNow(-7)},
                       {QStringLiteral("creatorUid"), uid},
                       {QStringLiteral("won"), true},
                       {QStringLiteral("score"), 1530.0}}});
    return documents;
}

QHash<QString, QByteArray> SocialFixture::photos()
{
    return {
        {QStringLiteral("mia.png"), portrait(QColor(0x3b, 0x5b, 0xa9), QColor(0xf2, 0xc1, 0x9c))},
        {QStringLiteral("mia-joy.png"), portrait(QColor(0xf5, 0xb7, 0x2c), QColor(0xf2, 0xc1, 0x9c))},
        {QStringLiteral("leo.png"), portrait(QColor(0x2f, 0x8f, 0x6f), QColor(0x8d, 0x5a, 0x3b))},
        {QStringLiteral("sam.png"), portrait(QColor(0x8a, 0x3f, 0x9e), QColor(0x5c, 0x3a, 0x24))},
        {QStringLiteral("kai.png"), portrait(QColor(0x55, 0x55, 0x55), QColor(0xd8, 0xb0, 0x90))},
    };
}

void SocialFixture::seed(TestBackend &backend, const QString &uid, const QDateTime &now)
{
    const QHash<QString, QByteArray> files = photos();
    for (auto it = files.begin(); it != files.end(); ++it)
        backend.setFile(it.key(), it.value());
    const QString own = QStringLiteral("users/") + uid;
    for (const Document &document :
         documents(uid, now, [&backend](const QString &name) { return backend.fileUrl(name); })) {
        if (document.path == own && backend.document(own))
            backend.patchDocument(own, document.fields);
        else
            backend.setDocument(document.path, document.fields);
    }
}
