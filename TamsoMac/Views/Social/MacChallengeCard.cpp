#include "TamsoMac/Views/Social/MacChallengeCard.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Core/MacAvatarStore.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/DateText.h"
#include "TamsoMac/Helpers/Saturating.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Views/Social/MacChallengeAvatarBubble.h"
#include "TamsoMac/Views/Social/SocialPageParts.h"
#include "TamsoMac/Views/Stats/UsagePillRow.h"
#include "platform/Clock.h"

using GlassPainting::white;

namespace {

constexpr Qt::Alignment kLeading = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kTrailing = Qt::AlignRight | Qt::AlignVCenter;

bool isLive(const QString &status)
{
    return status == QLatin1String("pending") || status == QLatin1String("active");
}

// The result of a finished challenge: on a capsule of the accent when highlighted, else the text
// alone a size larger.
class StatusBadge final : public QWidget
{
public:
    StatusBadge(const QString &label, const QColor &color, bool highlighted)
        : m_label(label)
        , m_color(color)
        , m_highlighted(highlighted)
        , m_font(appFont("InstrumentSerif-Regular", highlighted ? 15 : 16))
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAccessibleName(label);
        const QFontMetricsF metrics(m_font);
        const QSizeF text(metrics.horizontalAdvance(m_label), metrics.height());
        const QSizeF padding = highlighted ? QSizeF(10, 5) : QSizeF(0, 0);
        setFixedSize(int(std::ceil(text.width() + 2 * padding.width())),
                     int(std::ceil(text.height() + 2 * padding.height())));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_highlighted) {
            const QRectF area(rect());
            painter.fillPath(GlassPainting::continuousRoundedRect(area, area.height() / 2), m_color);
        }
        painter.setFont(m_font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, m_label);
    }

private:
    QString m_label;
    QColor m_color;
    bool m_highlighted;
    QFont m_font;
};

// A thin capsule track with a capsule fill from the leading edge; never less than a 4-point stub.
class CapsuleProgressBar final : public QWidget
{
public:
    explicit CapsuleProgressBar(double progress)
        : m_progress(progress)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedHeight(5);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF track(rect());
        const qreal radius = track.height() / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(white(0.22));
        painter.drawRoundedRect(track, radius, radius);
        const qreal fill = std::max(4.0, m_progress * track.width());
        painter.setBrush(white(0.85));
        painter.drawRoundedRect(QRectF(track.topLeft(), QSizeF(std::min(fill, track.width()), track.height())), radius,
                                radius);
    }

private:
    double m_progress;
};

} // namespace

MacChallengeCard::MacChallengeCard(const MacChallenge &challenge, const QString &uid, qint64 myStreak,
                                   const std::optional<QString> &myInitial, MacAvatarStore *avatarStore,
                                   QWidget *parent)
    : QWidget(parent)
    , m_challenge(challenge)
    , m_uid(uid)
    , m_active(isActiveForm(challenge))
    , m_texts(texts(challenge, uid, myStreak, Clock::current().now()))
{
    setObjectName(QStringLiteral("MacChallengeCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    const QImage userImage = avatarStore ? avatarStore->image(userFrame(challenge, uid)) : QImage();
    const bool p2p = challenge.kind == MacChallenge::Kind::p2p;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    auto *top = new QHBoxLayout();
    top->setContentsMargins(0, 0, 0, 0);
    if (m_active) {
        layout->setSpacing(12);
        top->setSpacing(10);
        top->addWidget(buildAvatars(userImage, myInitial, myStreak, p2p ? 30 : 0, p2p ? 86 : 56));
        top->addWidget(buildTitles(15), 1);
        auto *stake = new QVBoxLayout();
        stake->setSpacing(1);
        auto *amount
            = new PlainLabel(QString::number(m_texts.stakeAmount), appFont("Outfit-Bold", 15), Qt::white, kTrailing);
        amount->setObjectName(QStringLiteral("stakeAmount"));
        auto *caption = new PlainLabel(m_texts.stakeCaption, appFont("Outfit-Regular", 11), white(0.65), kTrailing);
        caption->setObjectName(QStringLiteral("stakeCaption"));
        stake->addStretch(1);
        stake->addWidget(amount);
        stake->addWidget(caption);
        stake->addStretch(1);
        top->addLayout(stake);
        layout->addLayout(top);
        buildActive();
    } else {
        layout->setSpacing(10);
        top->setSpacing(12);
        top->addWidget(buildAvatars(userImage, myInitial, myStreak, p2p ? 42 : 0, p2p ? 98 : 56));
        top->addWidget(buildTitles(14), 1);
        auto *badge = new StatusBadge(m_texts.result, m_texts.accent, m_texts.highlighted);
        badge->setObjectName(QStringLiteral("resultBadge"));
        top->addWidget(badge, 0, Qt::AlignVCenter);
        layout->addLayout(top);
        buildHistory();
    }
}

QWidget *MacChallengeCard::buildAvatars(const QImage &userImage, const std::optional<QString> &myInitial,
                                        qint64 myStreak, int offset, int frameWidth)
{
    auto *box = new QWidget();
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_userBubble = new MacChallengeAvatarBubble(userImage, myInitial, myStreak, box);
    m_userBubble->setObjectName(QStringLiteral("userBubble"));
    const int overflow = m_userBubble->overflow();
    if (m_challenge.kind == MacChallenge::Kind::p2p) {
        // The opponent is drawn over the user, shifted to the right: a letter, as in the detail sheet,
        // on a bubble that hides the user's where they overlap.
        m_opponentBubble = new MacChallengeAvatarBubble(QImage(), opponentInitial(m_challenge, m_uid), 0, box);
        m_opponentBubble->setCoversBeneath(true);
        m_opponentBubble->setObjectName(QStringLiteral("opponentBubble"));
        m_opponentBubble->move(offset, 0);
        m_opponentBubble->raise();
    }
    box->setFixedSize(frameWidth + 2 * overflow, MacChallengeAvatarBubble::frameSide + 2 * overflow);
    return box;
}

QWidget *MacChallengeCard::buildTitles(int titleSize)
{
    auto *titles = new QWidget();
    auto *column = new QVBoxLayout(titles);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addStretch(1);
    auto *title = new PlainLabel(m_texts.title, appFont("Outfit-SemiBold", titleSize), Qt::white, kLeading);
    title->setObjectName(QStringLiteral("titleLine"));
    title->setElidedOneLine();
    auto *type = new PlainLabel(m_texts.type, appFont("Outfit-Regular", 12), white(0.65), kLeading);
    type->setObjectName(QStringLiteral("typeLine"));
    column->addWidget(title);
    column->addWidget(type);
    column->addStretch(1);
    return titles;
}

void MacChallengeCard::buildActive()
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    if (m_texts.pending) {
        auto *pending
            = new PlainLabel(*m_texts.pending, appFont("Outfit-Medium", 11), AppColors::systemOrange(), kLeading);
        pending->setObjectName(QStringLiteral("pendingText"));
        layout->addWidget(pending);
        return;
    }
    auto *row = new QHBoxLayout();
    row->setSpacing(8);
    auto *bar = new CapsuleProgressBar(m_texts.progress);
    bar->setObjectName(QStringLiteral("progressBar"));
    row->addWidget(bar, 1, Qt::AlignVCenter);
    if (m_texts.time) {
        auto *time = new PlainLabel(*m_texts.time, appFont("Outfit-Medium", 11),
                                    m_texts.timeIsDue ? Qt::white : white(0.7), kTrailing);
        time->setObjectName(QStringLiteral("timeText"));
        time->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        row->addWidget(time);
    }
    layout->addLayout(row);
}

void MacChallengeCard::buildHistory()
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    auto *row = new QHBoxLayout();
    row->setSpacing(0);
    auto *reward = new PlainLabel(m_texts.reward, appFont("Outfit-Regular", 11), white(0.45), kLeading);
    reward->setObjectName(QStringLiteral("rewardLine"));
    auto *date = new PlainLabel(m_texts.date, appFont("Outfit-Regular", 11), white(0.45), kTrailing);
    date->setObjectName(QStringLiteral("dateLine"));
    row->addWidget(reward);
    row->addStretch(1);
    row->addWidget(date);
    layout->addLayout(row);
}

void MacChallengeCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(white(0.55), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(GlassPainting::continuousRoundedRect(area, m_active ? activeCornerRadius : historyCornerRadius));
}

MacChallengeCard::Texts MacChallengeCard::texts(const MacChallenge &challenge, const QString &uid, qint64 myStreak,
                                                const QDateTime &now)
{
    Texts texts;
    const bool solo = challenge.kind == MacChallenge::Kind::solo;
    texts.title = titleLine(challenge, uid);
    texts.type = typeLine(challenge);
    if (isActiveForm(challenge)) {
        texts.stakeAmount = pot(challenge);
        texts.stakeCaption = tamsoText(solo ? QStringLiteral("committed") : QStringLiteral("prize"));
        if (challenge.status == QLatin1String("pending")) {
            texts.pending = tamsoText(uid == challenge.creatorUid ? QStringLiteral("waiting for opponent")
                                                                  : QStringLiteral("respond on iphone"));
        } else {
            texts.progress = challengeProgress(challenge.startsAt, challenge.endsAt, now);
            if (challenge.startsAt && *challenge.startsAt > now) {
                texts.time = tamsoText(QStringLiteral("starting soon"));
            } else if (challenge.endsAt) {
                texts.time = timeRemaining(*challenge.endsAt, now);
                texts.timeIsDue = *challenge.endsAt <= now;
            }
        }
    } else {
        texts.result = resultLabel(challenge, uid);
        texts.accent = resultAccent(challenge, uid, myStreak);
        const std::optional<MacChallenge::Outcome> outcome = challenge.outcome(uid);
        texts.highlighted = challenge.status == QLatin1String("completed")
            || challenge.status == QLatin1String("forfeited") || outcome == MacChallenge::Outcome::draw;
        texts.reward = rewardLine(challenge);
        texts.date = dateLine(challenge, now);
    }
    return texts;
}

bool MacChallengeCard::isActiveForm(const MacChallenge &challenge)
{
    return isLive(challenge.status);
}

QString MacChallengeCard::titleLine(const MacChallenge &challenge, const QString &uid)
{
    if (challenge.kind == MacChallenge::Kind::solo)
        return tamsoText(QStringLiteral("solo")) + QStringLiteral(" · ") + QString::number(challenge.durationDays)
            + QLatin1Char('d');
    return tamsoText(QStringLiteral("vs "))
        + challenge.opponentLabel(uid).value_or(tamsoText(QStringLiteral("friend")));
}

QString MacChallengeCard::typeLine(const MacChallenge &challenge)
{
    const QString title = challenge.typeTitle();
    if (challenge.appDisplayName && !challenge.appDisplayName->isEmpty())
        return title + QStringLiteral(" · ") + DateText::lowered(*challenge.appDisplayName);
    return title;
}

QString MacChallengeCard::dateLine(const MacChallenge &challenge, const QDateTime &now)
{
    const QDateTime date = challenge.endsAt.value_or(challenge.createdAt.value_or(now));
    return tamsoText(QStringLiteral("Finished ")) + monthDay(date.toLocalTime().date());
}

QString MacChallengeCard::monthDay(const QDate &date)
{
    QString month = DateText::shortMonthName(date.month());
    if (!month.isEmpty())
        month[0] = month.at(0).toUpper();
    return month + QLatin1Char(' ') + QString::number(date.day());
}

double MacChallengeCard::challengeProgress(const std::optional<QDateTime> &starts, const std::optional<QDateTime> &ends,
                                           const QDateTime &now)
{
    if (!starts || !ends)
        return 0;
    const double span = double(starts->msecsTo(*ends)) / 1000.0;
    if (span <= 0)
        return 1;
    const double elapsed = double(starts->msecsTo(now)) / 1000.0;
    return std::clamp(elapsed / span, 0.0, 1.0);
}

QString MacChallengeCard::timeRemaining(const QDateTime &end, const QDateTime &now)
{
    // Whole seconds, truncated toward zero; an end already passed reads as nothing left.
    const qint64 s = std::max<qint64>(0, now.msecsTo(end) / 1000);
    QString text;
    if (s >= 86'400)
        text = QString::number(s / 86'400) + QStringLiteral("d ") + QString::number((s % 86'400) / 3'600)
            + QStringLiteral("h ");
    else if (s >= 3'600)
        text = QString::number(s / 3'600) + QStringLiteral("h ") + QString::number((s % 3'600) / 60)
            + QStringLiteral("m ");
    else
        text = QString::number(s / 60) + QStringLiteral("m ");
    return text + tamsoText(QStringLiteral("left"));
}

QString MacChallengeCard::resultLabel(const MacChallenge &challenge, const QString &uid)
{
    const std::optional<MacChallenge::Outcome> outcome = challenge.outcome(uid);
    if (challenge.status == QLatin1String("forfeited"))
        return tamsoText(QStringLiteral("draw 🤝"));
    if (outcome == MacChallenge::Outcome::draw)
        return tamsoText(QStringLiteral("tie 🤝"));
    if (outcome == MacChallenge::Outcome::won)
        return tamsoText(QStringLiteral("won 🏆"));
    if (outcome == MacChallenge::Outcome::lost)
        return tamsoText(QStringLiteral("lost 💔"));
    if (challenge.status == QLatin1String("declined") || challenge.status == QLatin1String("cancelled")
        || challenge.status == QLatin1String("expired"))
        return tamsoText(challenge.status);
    // A status this version does not know is shown as the phone wrote it.
    return DateText::lowered(challenge.status);
}

QColor MacChallengeCard::resultAccent(const MacChallenge &challenge, const QString &uid, qint64 myStreak)
{
    const std::optional<MacChallenge::Outcome> outcome = challenge.outcome(uid);
    if (outcome == MacChallenge::Outcome::won)
        return auraAccent(myStreak);
    if (outcome == MacChallenge::Outcome::lost)
        return AppColors::systemRed();
    if (outcome == MacChallenge::Outcome::draw)
        return AppColors::systemBlue();
    return white(0.45);
}

QString MacChallengeCard::rewardLine(const MacChallenge &challenge)
{
    const auto tokens = [](qint64 count) {
        return tamsoCountText(QStringLiteral("%lld token"), QStringLiteral("%lld tokens"), count);
    };
    if (challenge.kind == MacChallenge::Kind::solo)
        return tamsoText(QStringLiteral("committed: ")) + tokens(challenge.stake);
    return tamsoText(QStringLiteral("Challenge reward: ")) + tokens(pot(challenge));
}

qint64 MacChallengeCard::pot(const MacChallenge &challenge)
{
    if (challenge.kind == MacChallenge::Kind::solo)
        return challenge.stake;
    // A stake near the end of the range from a damaged document must not wrap into a negative pot.
    return Saturating::multiply(2, challenge.stake);
}

MacAvatarFrame MacChallengeCard::userFrame(const MacChallenge &challenge, const QString &uid)
{
    if (isActiveForm(challenge))
        return MacAvatarFrame::mildHappy;
    return moodFrame(challenge.outcome(uid));
}

MacAvatarFrame MacChallengeCard::moodFrame(std::optional<MacChallenge::Outcome> outcome)
{
    if (outcome == MacChallenge::Outcome::won)
        return MacAvatarFrame::bigJoy;
    if (outcome == MacChallenge::Outcome::lost)
        return MacAvatarFrame::deepSad;
    return MacAvatarFrame::mildHappy;
}

std::optional<QString> MacChallengeCard::opponentInitial(const MacChallenge &challenge, const QString &uid)
{
    const std::optional<QString> label = challenge.opponentLabel(uid);
    if (!label || label->isEmpty())
        return std::nullopt;
    return UsagePillRow::initial(*label);
}

QColor MacChallengeCard::auraAccent(qint64 myStreak)
{
    return SocialPageParts::auraAccent(myStreak);
}
