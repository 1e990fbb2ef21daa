#include "TamsoMac/Views/Social/MacFriendsView.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainButton.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/QuietScrollArea.h"
#include "TamsoMac/Components/RoundedPanel.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Components/WidthCap.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Core/MacFriendsMirror.h"
#include "TamsoMac/Core/MacRemoteAvatarCache.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/DateText.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Views/Social/SocialAvatarView.h"
#include "TamsoMac/Views/Social/SocialPageParts.h"
#include "TamsoMac/Views/Stats/UsagePillRow.h"

using GlassPainting::white;
using GlassPainting::withOpacity;

namespace {

constexpr Qt::Alignment kLeading = Qt::AlignLeft | Qt::AlignVCenter;

void clear(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

MacFriendsView::MacFriendsView(QWidget *parent)
    : QWidget(parent)
    , m_inviteButton(new PlainButton(new SymbolView(QStringLiteral("square.and.arrow.up"), 18, Qt::white)))
    , m_countLabel(new PlainLabel(QString(), appFont("Outfit-SemiBold", 13), white(0.45)))
    , m_bannerLayout(nullptr)
    , m_content(new QWidget())
    , m_contentLayout(new QVBoxLayout(m_content))
{
    setObjectName(QStringLiteral("MacFriendsView"));
    setAttribute(Qt::WA_TranslucentBackground);

    QVBoxLayout *layout = nullptr;
    QWidget *column = SocialPageParts::pageColumn(&layout);

    auto *header = new QWidget();
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(6);
    auto *titleRow = new QHBoxLayout();
    titleRow->setSpacing(8);
    titleRow->addStretch(1);
    QLabel *title = SocialPageParts::pageTitle(QStringLiteral("friends"));
    titleRow->addWidget(title, 0, Qt::AlignBottom);
    // The icon's bottom sits 2 points below the title's baseline.
    auto *buttonBox = new QWidget();
    auto *buttonLayout = new QVBoxLayout(buttonBox);
    buttonLayout->setContentsMargins(0, 0, 0,
                                     std::max(0, int(std::lround(QFontMetricsF(title->font()).descent())) - 2));
    buttonLayout->addWidget(m_inviteButton);
    m_inviteButton->setObjectName(QStringLiteral("inviteButton"));
    m_inviteButton->setAccessibleName(tamsoText(QStringLiteral("invite friends")));
    m_inviteButton->setCursor(Qt::PointingHandCursor);
    titleRow->addWidget(buttonBox, 0, Qt::AlignBottom);
    titleRow->addStretch(1);
    headerLayout->addLayout(titleRow);
    auto *subtitleRow = new QHBoxLayout();
    subtitleRow->setSpacing(6);
    subtitleRow->addStretch(1);
    subtitleRow->addWidget(new PlainLabel(tamsoText(QStringLiteral("add friends and keep each other accountable.")),
                                          appFont("Outfit-Regular", 13), white(0.55)));
    m_countLabel->setObjectName(QStringLiteral("friendCount"));
    subtitleRow->addWidget(m_countLabel);
    subtitleRow->addStretch(1);
    headerLayout->addLayout(subtitleRow);
    layout->addWidget(header);

    auto *bannerHost = new QWidget();
    m_bannerLayout = new QVBoxLayout(bannerHost);
    m_bannerLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bannerHost);

    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(10);
    layout->addWidget(m_content);

    layout->addSpacing(6);
    layout->addWidget(SocialPageParts::phoneHint(
        tamsoText(QStringLiteral("to add or remove friends, open tamso on your iphone.")), 13, 12, true));
    layout->addStretch(1);

    QuietScrollArea::fill(this, new WidthCap(column, maxColumnWidth));

    connect(m_inviteButton, &QAbstractButton::clicked, this, [this] { setShowShareSheet(true); });
    MacFriendsMirror *mirror = MacFriendsMirror::shared();
    connect(mirror, &MacFriendsMirror::friendsChanged, this, &MacFriendsView::refresh);
    connect(mirror, &MacFriendsMirror::incomingRequestCountChanged, this, &MacFriendsView::refresh);
    connect(MacDayStreakManager::shared(), &MacDayStreakManager::currentStreakChanged, this, &MacFriendsView::refresh);
    connect(MacRemoteAvatarCache::shared(), &MacRemoteAvatarCache::changed, this, &MacFriendsView::refreshPhotos);
    refresh();
}

MacFriendsView::~MacFriendsView()
{
    // The sheet lives on the window's sheet layer and would outlive the page.
    if (m_shareSheet) {
        m_shareSheet->disconnect(this);
        m_shareSheet->dismiss();
    }
}

QString MacFriendsView::bannerText(int count)
{
    return QString::number(count) + QLatin1Char(' ')
        + tamsoText(count == 1 ? QStringLiteral("incoming friend request")
                               : QStringLiteral("incoming friend requests"));
}

QString MacFriendsView::countText(qsizetype count)
{
    return fillFormat(QStringLiteral("%lld"), {qint64(count)}) + QStringLiteral("/50");
}

std::optional<QString> MacFriendsView::initialLetter(const MacFriendProfile &profile)
{
    for (const std::optional<QString> &name : {profile.displayName, profile.nickname}) {
        if (name && !name->isEmpty())
            return UsagePillRow::initial(*name);
    }
    return std::nullopt;
}

std::optional<QString> MacFriendsView::nicknameLine(const MacFriendProfile &profile)
{
    if (!profile.nickname || profile.nickname->isEmpty())
        return std::nullopt;
    return DateText::lowered(QLatin1Char('@') + *profile.nickname);
}

void MacFriendsView::setShowShareSheet(bool show)
{
    SocialPageParts::setInviteSheetShown(this, m_shareSheet, show);
}

std::optional<QString> MacFriendsView::shownBanner() const
{
    if (!m_banner)
        return std::nullopt;
    auto *text = m_banner->findChild<PlainLabel *>(QStringLiteral("bannerText"));
    return text ? std::optional(text->text()) : std::nullopt;
}

std::optional<QString> MacFriendsView::shownCount() const
{
    if (m_countLabel->isHidden())
        return std::nullopt;
    return m_countLabel->text();
}

void MacFriendsView::refresh()
{
    MacFriendsMirror *mirror = MacFriendsMirror::shared();
    const QColor accent = SocialPageParts::auraAccent(MacDayStreakManager::shared()->currentStreak());
    const std::optional<QList<MacFriendProfile>> &friends = mirror->friends();

    m_countLabel->setVisible(friends.has_value());
    m_countLabel->setText(friends ? countText(friends->size()) : QString());

    clear(m_bannerLayout);
    m_banner = nullptr;
    if (const int count = mirror->incomingRequestCount(); count >= 1) {
        auto *banner = new RoundedPanel(14, white(0.08), withOpacity(accent, 0.35));
        banner->setObjectName(QStringLiteral("requestsBanner"));
        auto *row = new QHBoxLayout(banner);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(12);
        row->addWidget(new SymbolView(QStringLiteral("person.crop.circle.badge.plus"), 22, accent), 0,
                       Qt::AlignVCenter);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(2);
        auto *text = new PlainLabel(bannerText(count), appFont("Outfit-SemiBold", 14), Qt::white, kLeading);
        text->setObjectName(QStringLiteral("bannerText"));
        texts->addWidget(text);
        texts->addWidget(new PlainLabel(tamsoText(QStringLiteral("accept them in tamso on your iphone.")),
                                        appFont("Outfit-Regular", 12), white(0.6), kLeading));
        row->addLayout(texts, 1);
        row->addWidget(new SymbolView(QStringLiteral("iphone"), 15, white(0.4)), 0, Qt::AlignVCenter);
        m_bannerLayout->addWidget(banner);
        m_banner = banner;
    }

    clear(m_contentLayout);
    m_rowIds.clear();
    if (!friends) {
        m_contentState = QStringLiteral("loading");
        m_contentLayout->addWidget(SocialPageParts::loadingState());
        return;
    }
    if (friends->isEmpty()) {
        m_contentState = QStringLiteral("empty");
        m_contentLayout->addWidget(SocialPageParts::emptyState(
            QStringLiteral("person.2"), tamsoText(QStringLiteral("no friends yet")),
            tamsoText(QStringLiteral("add friends by @nickname in tamso on your iphone."))));
        return;
    }
    m_contentState = QStringLiteral("list");
    for (const MacFriendProfile &profile : *friends) {
        m_contentLayout->addWidget(buildRow(profile));
        m_rowIds.append(profile.uid);
    }
}

void MacFriendsView::refreshPhotos()
{
    const std::optional<QList<MacFriendProfile>> &friends = MacFriendsMirror::shared()->friends();
    if (!friends)
        return;
    for (const MacFriendProfile &profile : *friends) {
        const auto *row = m_content->findChild<QWidget *>(QStringLiteral("friend-") + profile.uid);
        auto *avatar = row ? row->findChild<SocialAvatarView *>(QStringLiteral("avatar")) : nullptr;
        if (!avatar)
            continue;
        const QImage image = MacRemoteAvatarCache::shared()->image(profile.photoURL);
        if (image.cacheKey() == avatar->face().image.cacheKey())
            continue;
        SocialAvatarView::Face face = avatar->face();
        face.image = image;
        avatar->setFace(face);
    }
}

QWidget *MacFriendsView::buildRow(const MacFriendProfile &profile)
{
    auto *row = new RoundedPanel(14, Qt::transparent, white(0.55));
    row->setObjectName(QStringLiteral("friend-") + profile.uid);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);

    auto *avatar = new SocialAvatarView(profile.streak, 52, 4, 56);
    avatar->setObjectName(QStringLiteral("avatar"));
    SocialAvatarView::Face face;
    face.image = MacRemoteAvatarCache::shared()->image(profile.photoURL);
    face.initial = initialLetter(profile).value_or(QString());
    face.initialFont = appFont("Outfit-Bold", 18);
    face.initialColor = white(0.85);
    face.symbol = QStringLiteral("person.fill");
    face.symbolSide = 20;
    face.symbolColor = white(0.5);
    face.plate = white(0.1);
    avatar->setFace(face);
    layout->addWidget(avatar);

    auto *names = new QVBoxLayout();
    names->setSpacing(2);
    names->addStretch(1);
    auto *name = new PlainLabel(profile.label(), appFont("Outfit-SemiBold", 16), Qt::white, kLeading);
    name->setObjectName(QStringLiteral("name"));
    name->setElidedOneLine();
    names->addWidget(name);
    if (const std::optional<QString> nickname = nicknameLine(profile)) {
        auto *line = new PlainLabel(*nickname, appFont("Outfit-Regular", 12), white(0.7), kLeading);
        line->setObjectName(QStringLiteral("nickname"));
        line->setElidedOneLine();
        names->addWidget(line);
    }
    names->addStretch(1);
    layout->addLayout(names, 1);
    return row;
}
