#include "TamsoMac/Views/Social/MacLeaderboardView.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainButton.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/QuietScrollArea.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Components/WidthCap.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacAvatarStore.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Core/MacFriendsMirror.h"
#include "TamsoMac/Core/MacRemoteAvatarCache.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/DateText.h"
#include "TamsoMac/Helpers/NumberFormat.h"
#include "TamsoMac/Views/Social/MacLeaderboardPodium.h"
#include "TamsoMac/Views/Social/SocialAvatarView.h"
#include "TamsoMac/Views/Social/SocialPageParts.h"

using GlassPainting::white;
using GlassPainting::withOpacity;

namespace {

constexpr Qt::Alignment kLeading = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kTrailing = Qt::AlignRight | Qt::AlignVCenter;

// A period of the picker: its name over a short bar that marks the chosen one.
class PeriodButton final : public QAbstractButton
{
public:
    explicit PeriodButton(const QString &title)
        : m_font(appFont("Outfit-Medium", 14))
    {
        setText(title);
        setAccessibleName(title);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        const QFontMetricsF metrics(m_font);
        setFixedSize(int(std::ceil(std::max<qreal>(20, metrics.horizontalAdvance(title)))),
                     int(std::ceil(metrics.height())) + 4 + 2);
    }

    bool isChosen() const { return m_chosen; }
    void setChosen(bool chosen)
    {
        m_chosen = chosen;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(m_font);
        painter.setPen(Qt::white);
        const QFontMetricsF metrics(m_font);
        painter.drawText(QRectF(0, 0, width(), metrics.height()), Qt::AlignCenter | Qt::TextSingleLine, text());
        if (m_chosen)
            painter.fillRect(QRectF((width() - 20) / 2.0, metrics.height() + 4, 20, 2), AppColors::systemGray());
    }

private:
    QFont m_font;
    bool m_chosen = false;
};

// A rounded rectangle filled and outlined inside its edge, with a line of a given width.
class OutlinedPanel final : public QWidget
{
public:
    OutlinedPanel(const QColor &fill, const QColor &stroke, qreal lineWidth)
        : m_fill(fill)
        , m_stroke(stroke)
        , m_lineWidth(lineWidth)
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area(rect());
        painter.fillPath(GlassPainting::continuousRoundedRect(area, 14), m_fill);
        const qreal inset = m_lineWidth / 2;
        painter.setPen(QPen(m_stroke, m_lineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(GlassPainting::continuousRoundedRect(area.adjusted(inset, inset, -inset, -inset), 14 - inset));
    }

private:
    QColor m_fill;
    QColor m_stroke;
    qreal m_lineWidth;
};

// A layout item holding one widget with room around it.
QWidget *padded(QWidget *widget, const QMargins &margins)
{
    auto *holder = new QWidget();
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(margins);
    layout->addWidget(widget);
    return holder;
}

MacLeaderboardView::Loader &defaultLoader()
{
    static MacLeaderboardView::Loader loader;
    return loader;
}

} // namespace

MacLeaderboardView::MacLeaderboardView(QWidget *parent)
    : MacLeaderboardView(defaultLoader() ? defaultLoader() : Loader(&MacLeaderboardLoader::load), parent)
{
}

void MacLeaderboardView::setDefaultLoaderForTesting(Loader loader)
{
    defaultLoader() = std::move(loader);
}

MacLeaderboardView::MacLeaderboardView(Loader loader, QWidget *parent)
    : QWidget(parent)
    , m_loader(std::move(loader))
{
    setObjectName(QStringLiteral("MacLeaderboardView"));
    setAttribute(Qt::WA_TranslucentBackground);

    auto *column = new QWidget();
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    auto *body = new QWidget();
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    layout->addWidget(body, 1);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(new WidthCap(column, maxColumnWidth));

    MacAccountManager *account = MacAccountManager::shared();
    connect(account, &MacAccountManager::linkedUidChanged, this, &MacLeaderboardView::refresh);
    connect(MacFriendsMirror::shared(), &MacFriendsMirror::friendsChanged, this, &MacLeaderboardView::refresh);
    connect(MacDayStreakManager::shared(), &MacDayStreakManager::currentStreakChanged, this,
            &MacLeaderboardView::refresh);
    connect(MacRemoteAvatarCache::shared(), &MacRemoteAvatarCache::changed, this, &MacLeaderboardView::refresh);
    connect(MacAvatarStore::shared(), &MacAvatarStore::linkedFramesChanged, this, &MacLeaderboardView::refresh);
    connect(MacAvatarStore::shared(), &MacAvatarStore::selectedPresetIdChanged, this, &MacLeaderboardView::refresh);
    refresh();
}

MacLeaderboardView::~MacLeaderboardView()
{
    m_load.cancel();
    // The sheet lives on the window's sheet layer and would outlive the page.
    if (m_shareSheet) {
        m_shareSheet->disconnect(this);
        m_shareSheet->dismiss();
    }
}

QString MacLeaderboardView::emptyMessage(MacRankingPeriod period)
{
    switch (period) {
    case MacRankingPeriod::day:
        return tamsoText(QStringLiteral("no data yet. Claim your rewards to appear on the leaderboard."));
    case MacRankingPeriod::week:
        return tamsoText(QStringLiteral("no data for the last 7 days."));
    case MacRankingPeriod::month:
        break;
    }
    return tamsoText(QStringLiteral("no data for the last 30 days."));
}

QString MacLeaderboardView::periodTitle(MacRankingPeriod period)
{
    return tamsoText(rawValue(period));
}

QString MacLeaderboardView::formatTokens(qint64 value)
{
    return thinSpaced(value);
}

std::optional<int> MacLeaderboardView::myRankPosition(const QList<MacRankingEntry> &entries,
                                                      const std::optional<QString> &uid)
{
    if (!uid)
        return std::nullopt;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).uid == *uid)
            return int(i + 1);
    }
    return std::nullopt;
}

bool MacLeaderboardView::showsRankBar(std::optional<int> position)
{
    return position && *position > 3;
}

bool MacLeaderboardView::showsInviteAfterList(const std::optional<qsizetype> &friendCount)
{
    return !friendCount || *friendCount < inviteFriendLimit;
}

void MacLeaderboardView::setPeriod(MacRankingPeriod period)
{
    if (period == m_period)
        return;
    m_period = period;
    loadRanking();
}

void MacLeaderboardView::loadRanking()
{
    // Only the latest request counts: the one before it, for a period the user has left, is dropped.
    m_load.cancel();
    m_isLoading = true;
    const MacRankingPeriod period = m_period;
    m_load = m_loader(period, this, [this, period](QList<MacRankingEntry> entries) { finishLoad(period, entries); });
    refresh();
}

void MacLeaderboardView::finishLoad(MacRankingPeriod period, const QList<MacRankingEntry> &entries)
{
    if (period != m_period)
        return;
    m_entries = entries;
    m_isLoading = false;
    refresh();
}

void MacLeaderboardView::setShowShareSheet(bool show)
{
    SocialPageParts::setInviteSheetShown(this, m_shareSheet, show);
}

void MacLeaderboardView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window brought back from the dock is no new appearance of the page.
    if (!event->spontaneous())
        loadRanking();
}

QColor MacLeaderboardView::auraAccent() const
{
    return SocialPageParts::auraAccent(MacDayStreakManager::shared()->currentStreak());
}

bool MacLeaderboardView::isMe(const MacRankingEntry &entry) const
{
    const std::optional<QString> uid = MacAccountManager::shared()->linkedUid();
    return uid && *uid == entry.uid;
}

QImage MacLeaderboardView::profileImage(const MacRankingEntry &entry) const
{
    const QImage photo = MacRemoteAvatarCache::shared()->image(entry.profilePhotoURL);
    // Everyone shows their profile photo. The user without one (or while it loads) still has a face
    // on this computer, the companion, which says "this is you" better than the blank placeholder.
    if (photo.isNull() && isMe(entry))
        return MacAvatarStore::shared()->image(MacAvatarFrame::mildHappy);
    return photo;
}

QWidget *MacLeaderboardView::buildHeader()
{
    auto *header = new QWidget();
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 40, 20, 0);
    auto *titles = new QVBoxLayout();
    titles->setSpacing(4);
    titles->addWidget(new PlainLabel(tamsoText(QStringLiteral("leaderboard")), appFont("InstrumentSerif-Regular", 26),
                                     Qt::white, kLeading));
    titles->addWidget(new PlainLabel(tamsoText(QStringLiteral("more tokens earned = higher rank")),
                                     appFont("Outfit-Regular", 13), white(0.55), kLeading));
    row->addLayout(titles);
    row->addStretch(1);
    auto *picker = new QHBoxLayout();
    picker->setContentsMargins(0, 4, 0, 0);
    picker->setSpacing(14);
    for (MacRankingPeriod period : allMacRankingPeriods()) {
        auto *button = new PeriodButton(periodTitle(period));
        button->setObjectName(QStringLiteral("period-") + rawValue(period));
        connect(button, &QAbstractButton::clicked, this, [this, period] { setPeriod(period); });
        picker->addWidget(button);
        m_periodButtons.append(button);
    }
    row->addLayout(picker);
    row->setAlignment(picker, Qt::AlignTop);
    row->setAlignment(titles, Qt::AlignTop);
    return header;
}

void MacLeaderboardView::refresh()
{
    for (qsizetype i = 0; i < m_periodButtons.size(); ++i)
        static_cast<PeriodButton *>(m_periodButtons.at(i))->setChosen(allMacRankingPeriods().at(i) == m_period);
    // Every arriving photo and mirror change builds the list anew; the reader stays where they were.
    const int scrolledTo = m_listScroll ? m_listScroll->verticalScrollBar()->value() : 0;
    m_listScroll.clear();
    while (QLayoutItem *item = m_body->takeAt(0)) {
        // Nothing of the old body is on the call stack: its buttons open the sheet, they never refresh.
        delete item->widget();
        delete item;
    }
    m_showsPodium = false;
    m_rowPlaces.clear();
    m_highlightedRow.reset();
    m_rankBarPlace.reset();
    m_showsInvite = false;

    if (m_isLoading) {
        m_contentState = QStringLiteral("loading");
        m_body->addStretch(1);
        m_body->addWidget(SocialPageParts::loadingState(false), 0, Qt::AlignHCenter);
        m_body->addStretch(1);
        return;
    }
    if (m_entries.isEmpty()) {
        m_contentState = QStringLiteral("empty");
        m_body->addStretch(1);
        auto *message = new PlainLabel(emptyMessage(m_period), appFont("Outfit-Regular", 15), white(0.55));
        message->setObjectName(QStringLiteral("emptyMessage"));
        message->setCentredParagraph();
        m_body->addWidget(padded(message, QMargins(32, 0, 32, 0)));
        m_body->addWidget(padded(buildInvite(), QMargins(20, 24, 20, 0)));
        m_showsInvite = true;
        m_body->addStretch(1);
        return;
    }

    m_contentState = QStringLiteral("list");
    auto *list = new QWidget();
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 16, 0, 0);
    listLayout->setSpacing(10);
    qsizetype firstRow = 0;
    if (m_entries.size() >= 3) {
        m_showsPodium = true;
        firstRow = 3;
        MacLeaderboardPodium::Sources sources;
        sources.isMe = [this](const MacRankingEntry &entry) { return isMe(entry); };
        sources.profileImage = [this](const MacRankingEntry &entry) { return profileImage(entry); };
        sources.moodImage = [this](const MacRankingEntry &entry) {
            // The user's own beaming frame comes from the avatar store, not the address in the entry.
            if (isMe(entry))
                return MacAvatarStore::shared()->image(MacAvatarFrame::bigJoy);
            return MacRemoteAvatarCache::shared()->image(entry.bigJoyURL);
        };
        listLayout->addWidget(padded(new MacLeaderboardPodium(m_entries, sources), QMargins(20, 28, 20, 0)));
    }
    if (m_entries.size() > firstRow) {
        auto *rows = new QWidget();
        auto *rowsLayout = new QVBoxLayout(rows);
        rowsLayout->setContentsMargins(20, 0, 20, 0);
        rowsLayout->setSpacing(8);
        for (qsizetype i = firstRow; i < m_entries.size(); ++i) {
            const int place = int(i + 1);
            rowsLayout->addWidget(buildRow(place, m_entries.at(i), false));
            m_rowPlaces.append(place);
            if (!m_highlightedRow && isMe(m_entries.at(i)))
                m_highlightedRow = place;
        }
        listLayout->addWidget(rows);
    }
    const std::optional<QList<MacFriendProfile>> &friends = MacFriendsMirror::shared()->friends();
    if (showsInviteAfterList(friends ? std::optional(friends->size()) : std::nullopt)) {
        listLayout->addWidget(padded(buildInvite(), QMargins(20, 12, 20, 0)));
        m_showsInvite = true;
    }
    listLayout->addSpacing(32);
    listLayout->addStretch(1);
    m_listScroll = new QuietScrollArea(list);
    m_body->addWidget(m_listScroll, 1);
    if (scrolledTo > 0) {
        // The new list has its height only once the layouts have run: follow its range until the old
        // place fits, unless the reader scrolls first.
        QScrollBar *bar = m_listScroll->verticalScrollBar();
        auto follow = std::make_shared<QMetaObject::Connection>();
        const auto stop = [follow] { QObject::disconnect(*follow); };
        *follow = connect(bar, &QScrollBar::rangeChanged, bar, [bar, scrolledTo, stop](int, int maximum) {
            bar->setValue(std::min(scrolledTo, maximum));
            if (maximum >= scrolledTo)
                stop();
        });
        connect(bar, &QScrollBar::actionTriggered, bar, [stop](int) { stop(); });
        bar->setValue(std::min(scrolledTo, bar->maximum()));
    }

    const std::optional<int> position = myRankPosition(m_entries, MacAccountManager::shared()->linkedUid());
    if (showsRankBar(position)) {
        m_rankBarPlace = position;
        m_body->addWidget(padded(buildRow(*position, m_entries.at(*position - 1), true), QMargins(20, 8, 20, 12)));
    }
}

QWidget *MacLeaderboardView::buildAvatar(const MacRankingEntry &entry)
{
    auto *avatar = new SocialAvatarView(entry.currentStreak, 40, 4, 44);
    avatar->setObjectName(QStringLiteral("avatar"));
    avatar->setFace(SocialPageParts::rankingFace(profileImage(entry)));
    return avatar;
}

QWidget *MacLeaderboardView::buildRow(int place, const MacRankingEntry &entry, bool bar)
{
    const QColor accent = auraAccent();
    const bool me = isMe(entry);
    OutlinedPanel *panel = bar ? new OutlinedPanel(withOpacity(accent, 0.14), withOpacity(accent, 0.8), 1.5)
                               : new OutlinedPanel(me ? withOpacity(accent, 0.1) : QColor(Qt::transparent),
                                                   me ? withOpacity(accent, 0.8) : white(0.35), 1.5);
    panel->setObjectName(bar ? QStringLiteral("rankBar") : QStringLiteral("row-%1").arg(place));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto *placeLabel
        = new PlainLabel(QString::number(place), appFont("Outfit-Bold", 16), bar ? accent : QColor(Qt::white));
    placeLabel->setFixedWidth(24);
    row->addWidget(placeLabel);
    row->addWidget(buildAvatar(entry));

    if (bar) {
        row->addWidget(
            new PlainLabel(tamsoText(QStringLiteral("you")), appFont("Outfit-SemiBold", 15), Qt::white, kLeading), 1);
    } else {
        auto *names = new QVBoxLayout();
        names->setSpacing(2);
        names->addStretch(1);
        auto *nameRow = new QHBoxLayout();
        nameRow->setSpacing(4);
        // The rows name people as their profile does; only the podium prefers the nickname.
        const QString name = DateText::lowered(entry.displayName.value_or(tamsoText(QStringLiteral("user"))));
        auto *nameLabel = new PlainLabel(name, appFont("Outfit-SemiBold", 15), Qt::white, kLeading);
        nameLabel->setObjectName(QStringLiteral("name"));
        nameLabel->setElidedOneLine();
        nameRow->addWidget(nameLabel);
        if (me) {
            auto *badge = new OutlinedPanel(withOpacity(accent, 0.18), Qt::transparent, 0);
            auto *badgeLayout = new QHBoxLayout(badge);
            badgeLayout->setContentsMargins(6, 2, 6, 2);
            badgeLayout->addWidget(
                new PlainLabel(tamsoText(QStringLiteral("you")), appFont("Outfit-Bold", 10), Qt::white));
            badge->setObjectName(QStringLiteral("youBadge"));
            nameRow->addWidget(badge);
        }
        nameRow->addStretch(1);
        names->addLayout(nameRow);
        if (entry.nickname && !entry.nickname->isEmpty()) {
            auto *nickname = new PlainLabel(DateText::lowered(QLatin1Char('@') + *entry.nickname),
                                            appFont("Outfit-Regular", 11), white(0.5), kLeading);
            nickname->setObjectName(QStringLiteral("nickname"));
            nickname->setElidedOneLine();
            names->addWidget(nickname);
        }
        names->addStretch(1);
        row->addLayout(names, 1);
    }

    PlainLabel *tokens = entry.tokensEarned
        ? new PlainLabel(formatTokens(*entry.tokensEarned), appFont(bar ? "Outfit-Bold" : "Outfit-SemiBold", 14),
                         accent, kTrailing)
        : new PlainLabel(QStringLiteral("—"), appFont("Outfit-Regular", 13), white(0.3), kTrailing);
    tokens->setObjectName(QStringLiteral("tokens"));
    row->addWidget(tokens);
    return panel;
}

QWidget *MacLeaderboardView::buildInvite()
{
    const QColor accent = auraAccent();
    auto *content = new QWidget();
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new SymbolView(QStringLiteral("person.2.badge.plus"), 20, accent), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(new PlainLabel(tamsoText(QStringLiteral("invite friends")), appFont("Outfit-SemiBold", 14),
                                    Qt::white, kLeading));
    texts->addWidget(new PlainLabel(tamsoText(QStringLiteral("invite friends to compete")),
                                    appFont("Outfit-Regular", 12), white(0.6), kLeading));
    row->addLayout(texts, 1);
    row->addWidget(new SymbolView(QStringLiteral("square.and.arrow.up"), 15, white(0.5)), 0, Qt::AlignVCenter);

    auto *button = new PlainButton(content);
    button->setObjectName(QStringLiteral("inviteButton"));
    button->setAccessibleName(tamsoText(QStringLiteral("invite friends")));
    button->setCursor(Qt::PointingHandCursor);
    button->setContentMargins(QMargins(14, 12, 14, 12));
    button->setBackground([accent](QPainter *painter, const QRectF &rect, bool pressed) {
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF area = rect.adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath shape = GlassPainting::continuousRoundedRect(area, 14);
        painter->fillPath(shape, white(pressed ? 0.12 : 0.08));
        painter->setPen(QPen(withOpacity(accent, 0.35), 1));
        painter->drawPath(shape);
    });
    connect(button, &QAbstractButton::clicked, this, [this] { setShowShareSheet(true); });
    return button;
}
