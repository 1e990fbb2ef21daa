#include "TamsoMac/Views/Social/MacChallengeDetailSheet.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/QuietScrollArea.h"
#include "TamsoMac/Components/RoundSymbolButton.h"
#include "TamsoMac/Components/RoundedPanel.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Components/TamsoAnimatedBackground.h"
#include "TamsoMac/Core/MacAvatarStore.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/DateText.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Social/MacChallengeAvatarBubble.h"
#include "TamsoMac/Views/Social/MacChallengeCard.h"
#include "TamsoMac/Views/Social/SocialPageParts.h"
#include "TamsoMac/Views/Stats/UsagePillRow.h"

using GlassPainting::white;
using Outcome = MacChallenge::Outcome;

namespace {

constexpr int kLabelHeight = 18;
constexpr int kResultHeight = 26;

// "winner" on a capsule of the accent; an invisible one of the same size keeps the loser's column
// level with the winner's.
class WinnerBadge final : public QWidget
{
public:
    WinnerBadge(const QColor &accent, bool visible)
        : m_text(tamsoText(QStringLiteral("winner")))
        , m_font(appFont("Outfit-Bold", 10))
        , m_accent(accent)
        , m_visible(visible)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        const QFontMetricsF metrics(m_font);
        setFixedSize(int(std::ceil(metrics.horizontalAdvance(m_text))) + 16, int(std::ceil(metrics.height())) + 6);
    }

    bool showsBadge() const { return m_visible; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_visible)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area(rect());
        painter.fillPath(GlassPainting::continuousRoundedRect(area, area.height() / 2), m_accent);
        painter.setFont(m_font);
        painter.setPen(Qt::white);
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, m_text);
    }

private:
    QString m_text;
    QFont m_font;
    QColor m_accent;
    bool m_visible;
};

} // namespace

const QSize MacChallengeDetailSheet::sheetSize(440, 560);

MacChallengeDetailSheet::MacChallengeDetailSheet(const MacChallenge &challenge, const QString &uid, qint64 myStreak,
                                                 const std::optional<QString> &myInitial, MacAvatarStore *avatarStore,
                                                 std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
    , m_challenge(challenge)
    , m_uid(uid)
    , m_accent(SocialPageParts::auraAccent(myStreak))
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("MacChallengeDetailSheet"));
    auto *stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    m_background = new TamsoAnimatedBackground(AuraLevel::blobColorsForBackground(AuraLevel::getCurrentLevel(myStreak)),
                                               1.0, false, this);
    m_background->setCornerRadius(Sheet::cornerRadius);
    stack->addWidget(m_background, 0, 0);

    auto *front = new QWidget();
    auto *column = new QVBoxLayout(front);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);
    auto *topBar = new QHBoxLayout();
    topBar->addStretch(1);
    m_closeButton = new RoundSymbolButton(QStringLiteral("xmark"), 28, 13, white(0.6), white(0.08));
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setAccessibleName(tamsoText(QStringLiteral("close")));
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    topBar->addWidget(m_closeButton);
    column->addLayout(topBar);

    auto *content = new QWidget();
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 12);
    contentColumn->setSpacing(16);
    contentColumn->addWidget(buildHeadline());
    const QImage userImage
        = avatarStore ? avatarStore->image(MacChallengeCard::moodFrame(challenge.outcome(uid))) : QImage();
    contentColumn->addWidget(buildVersusCard(userImage, myStreak, myInitial));
    contentColumn->addWidget(buildInfoCard());
    contentColumn->addWidget(SocialPageParts::phoneHint(
        tamsoText(QStringLiteral("to create or respond to a challenge, open tamso on your iphone.")), 12, 11, false));
    contentColumn->addStretch(1);
    column->addWidget(new QuietScrollArea(content), 1);
    stack->addWidget(front, 0, 0);
}

bool MacChallengeDetailSheet::isLive(const MacChallenge &challenge)
{
    return MacChallengeCard::isActiveForm(challenge);
}

MacChallengeDetailSheet::Headline MacChallengeDetailSheet::headline(const MacChallenge &challenge, const QString &uid)
{
    const std::optional<Outcome> outcome = challenge.outcome(uid);
    if (outcome == Outcome::won)
        return {Headline::Style::won, QStringLiteral("🏆"), tamsoText(QStringLiteral("you won!"))};
    if (outcome == Outcome::lost)
        return {Headline::Style::lost, QStringLiteral("😔"), tamsoText(QStringLiteral("you lost!"))};
    if (outcome == Outcome::draw)
        return {Headline::Style::draw, QStringLiteral("🤝"),
                tamsoText(challenge.status == QLatin1String("forfeited") ? QStringLiteral("draw")
                                                                         : QStringLiteral("it's a tie!"))};
    Headline headline {Headline::Style::undecided, challenge.typeTitle(), std::nullopt};
    if (challenge.status == QLatin1String("pending"))
        headline.second = tamsoText(uid == challenge.creatorUid ? QStringLiteral("waiting for opponent")
                                                                : QStringLiteral("respond on iphone"));
    return headline;
}

MacChallengeDetailSheet::Player MacChallengeDetailSheet::userPlayer(const MacChallenge &challenge, const QString &uid,
                                                                    qint64 myStreak,
                                                                    const std::optional<QString> &myInitial)
{
    const std::optional<Outcome> outcome = challenge.outcome(uid);
    const bool live = isLive(challenge);
    const bool p2p = challenge.kind == MacChallenge::Kind::p2p;
    Player player;
    player.label = tamsoText(QStringLiteral("you"));
    player.initial = myInitial;
    player.streak = myStreak;
    player.result = live ? std::nullopt : challenge.resultLine(true, uid);
    player.isWinner = outcome == Outcome::won;
    player.hasBadgeRoom = !live && p2p && (outcome == Outcome::won || outcome == Outcome::lost);
    player.resultIsBright = player.result && (live || !outcome || outcome == Outcome::draw || player.isWinner || !p2p);
    return player;
}

std::optional<MacChallengeDetailSheet::Player> MacChallengeDetailSheet::friendPlayer(const MacChallenge &challenge,
                                                                                     const QString &uid)
{
    if (challenge.kind != MacChallenge::Kind::p2p)
        return std::nullopt;
    const std::optional<Outcome> outcome = challenge.outcome(uid);
    const bool live = isLive(challenge);
    const std::optional<QString> label = challenge.opponentLabel(uid);
    Player player;
    player.label = label.value_or(tamsoText(QStringLiteral("friend")));
    if (label && !label->isEmpty())
        player.initial = UsagePillRow::initial(*label);
    player.streak = 0;
    player.result = live ? std::nullopt : challenge.resultLine(false, uid);
    // The friend won when the user lost.
    player.isWinner = outcome == Outcome::lost;
    player.hasBadgeRoom = !live && (outcome == Outcome::won || outcome == Outcome::lost);
    player.resultIsBright = player.result && (live || !outcome || outcome == Outcome::draw || player.isWinner);
    return player;
}

std::optional<QString> MacChallengeDetailSheet::metricLabel(const MacChallenge &challenge)
{
    if (challenge.typeRaw == QLatin1String("moreTokens"))
        return tamsoText(QStringLiteral("tokens earned"));
    if (challenge.typeRaw == QLatin1String("lessScrollTime"))
        return tamsoText(QStringLiteral("scroll time"));
    if (challenge.typeRaw == QLatin1String("lessAppTime"))
        return tamsoText(QStringLiteral("time in app"));
    return std::nullopt;
}

QList<MacChallengeDetailSheet::InfoRow> MacChallengeDetailSheet::infoRows(const MacChallenge &challenge)
{
    const qint64 pot = MacChallengeCard::pot(challenge);
    QList<InfoRow> rows {{QStringLiteral("trophy.fill"), tamsoText(QStringLiteral("challenge reward")),
                          tamsoCountText(QStringLiteral("%lld token"), QStringLiteral("%lld tokens"), pot)}};
    if (challenge.appDisplayName && !challenge.appDisplayName->isEmpty())
        rows.append({QStringLiteral("app.badge.checkmark"), tamsoText(QStringLiteral("app")),
                     DateText::lowered(*challenge.appDisplayName)});
    if (challenge.durationDays >= 1)
        rows.append({QStringLiteral("hourglass"), tamsoText(QStringLiteral("duration")),
                     tamsoCountText(QStringLiteral("%lld day"), QStringLiteral("%lld days"), challenge.durationDays)});
    if (challenge.startsAt && challenge.endsAt)
        rows.append({QStringLiteral("calendar"), tamsoText(QStringLiteral("dates")),
                     dayMonth(challenge.startsAt->toLocalTime().date()) + QStringLiteral(" – ")
                         + dayMonth(challenge.endsAt->toLocalTime().date())});
    return rows;
}

QString MacChallengeDetailSheet::dayMonth(const QDate &date)
{
    QString month = DateText::shortMonthName(date.month());
    if (!month.isEmpty())
        month[0] = month.at(0).toUpper();
    return QString::number(date.day()) + QLatin1Char(' ') + month;
}

QWidget *MacChallengeDetailSheet::buildHeadline()
{
    const Headline lines = headline(m_challenge, m_uid);
    auto *box = new QWidget();
    box->setObjectName(QStringLiteral("headline"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QFont firstFont = appFont("Outfit-Regular", 32);
    QFont secondFont;
    QColor secondColor = Qt::white;
    switch (lines.style) {
    case Headline::Style::won:
    case Headline::Style::lost:
        secondFont = appFont("InstrumentSerif-Regular", 36);
        break;
    case Headline::Style::draw:
        secondFont = appFont("Outfit-Bold", 34);
        break;
    case Headline::Style::undecided:
        firstFont = appFont("InstrumentSerif-Regular", 30);
        secondFont = appFont("Outfit-Medium", 12);
        secondColor = AppColors::systemOrange();
        break;
    }
    auto *first = new PlainLabel(lines.first, firstFont, Qt::white);
    first->setObjectName(QStringLiteral("headlineFirst"));
    first->setCentredParagraph();
    column->addWidget(first);
    if (lines.second) {
        auto *second = new PlainLabel(*lines.second, secondFont, secondColor);
        second->setObjectName(QStringLiteral("headlineSecond"));
        second->setCentredParagraph();
        column->addWidget(second);
    }
    return box;
}

QWidget *MacChallengeDetailSheet::buildVersusCard(const QImage &userImage, qint64 myStreak,
                                                  const std::optional<QString> &myInitial)
{
    auto *card = new RoundedPanel(16, white(0.06), white(0.12));
    card->setObjectName(QStringLiteral("versusCard"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(12);
    auto *players = new QHBoxLayout();
    players->setSpacing(0);
    QWidget *user = buildPlayerColumn(userPlayer(m_challenge, m_uid, myStreak, myInitial), userImage);
    user->setObjectName(QStringLiteral("userColumn"));
    players->addWidget(user, 1, Qt::AlignTop);
    if (const std::optional<Player> rival = friendPlayer(m_challenge, m_uid)) {
        auto *versus = new PlainLabel(QStringLiteral("vs"), appFont("Outfit-Bold", 14), white(0.55));
        versus->setFixedWidth(40);
        players->addWidget(versus);
        QWidget *friendColumn = buildPlayerColumn(*rival, QImage());
        friendColumn->setObjectName(QStringLiteral("friendColumn"));
        players->addWidget(friendColumn, 1, Qt::AlignTop);
    }
    column->addLayout(players);

    if (isLive(m_challenge)) {
        auto *note = new RoundedPanel(10, white(0.08), Qt::transparent);
        note->setObjectName(QStringLiteral("liveNote"));
        auto *row = new QHBoxLayout(note);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(6);
        row->addWidget(new SymbolView(QStringLiteral("iphone"), 12, white(0.55)), 0, Qt::AlignVCenter);
        auto *text = new PlainLabel(
            tamsoText(QStringLiteral("live scores aren't tracked on this computer — check tamso on your iphone.")),
            appFont("Outfit-Medium", 12), white(0.75));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        row->addWidget(text, 1);
        auto *holder = new QHBoxLayout();
        holder->setContentsMargins(16, 0, 16, 0);
        holder->addWidget(note);
        column->addLayout(holder);
    }
    return card;
}

QWidget *MacChallengeDetailSheet::buildPlayerColumn(const Player &player, const QImage &image)
{
    auto *box = new QWidget();
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(6);
    if (player.hasBadgeRoom) {
        auto *badge = new WinnerBadge(m_accent, player.isWinner);
        badge->setObjectName(player.isWinner ? QStringLiteral("winnerBadge") : QStringLiteral("hiddenWinnerBadge"));
        column->addWidget(badge, 0, Qt::AlignHCenter);
    }
    auto *bubble = new MacChallengeAvatarBubble(image, player.initial, player.streak);
    bubble->setObjectName(QStringLiteral("bubble"));
    column->addWidget(bubble, 0, Qt::AlignHCenter);

    const QFont labelFont = appFont("Outfit-SemiBold", 13);
    // One line, cut at the tail; the column is about half of the card.
    const QString label = QFontMetricsF(labelFont).elidedText(player.label, Qt::ElideRight, 170);
    auto *name = new PlainLabel(label, labelFont, Qt::white);
    name->setObjectName(QStringLiteral("playerLabel"));
    name->setFixedHeight(kLabelHeight);
    column->addWidget(name);

    auto *result = new PlainLabel(player.result.value_or(QStringLiteral("—")), appFont("Outfit-Bold", 20),
                                  player.resultIsBright ? QColor(Qt::white) : white(0.55));
    result->setObjectName(QStringLiteral("playerResult"));
    result->setFixedHeight(kResultHeight);
    column->addWidget(result);
    if (const std::optional<QString> metric = metricLabel(m_challenge)) {
        auto *caption = new PlainLabel(*metric, appFont("Outfit-Medium", 10), white(0.55));
        caption->setObjectName(QStringLiteral("metricLabel"));
        column->addWidget(caption);
    }
    return box;
}

QWidget *MacChallengeDetailSheet::buildInfoCard()
{
    auto *card = new RoundedPanel(16, Qt::transparent, white(0.55));
    card->setObjectName(QStringLiteral("infoCard"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    for (const InfoRow &info : infoRows(m_challenge)) {
        auto *row = new QHBoxLayout();
        row->setSpacing(10);
        row->addWidget(new SymbolView(info.icon, 14, white(0.75)), 0, Qt::AlignVCenter);
        row->addWidget(
            new PlainLabel(info.label, appFont("Outfit-Medium", 13), white(0.55), Qt::AlignLeft | Qt::AlignVCenter));
        row->addStretch(1);
        auto *value
            = new PlainLabel(info.value, appFont("Outfit-Bold", 14), Qt::white, Qt::AlignRight | Qt::AlignVCenter);
        value->setObjectName(QStringLiteral("infoValue"));
        row->addWidget(value);
        column->addLayout(row);
    }
    return card;
}
