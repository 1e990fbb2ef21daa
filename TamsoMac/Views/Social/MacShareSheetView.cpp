#include "TamsoMac/Views/Social/MacShareSheetView.h"

#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "TamsoMac/Components/ActivitySpinner.h"
#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/GlassShadowEffect.h"
#include "TamsoMac/Components/MixedTextLabel.h"
#include "TamsoMac/Components/PlainButton.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/RoundSymbolButton.h"
#include "TamsoMac/Components/RoundedPanel.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/StackBox.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Components/TamsoAnimatedBackground.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/ProductLinks.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Shell/MainWindow.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "platform/SharedInstances.h"
#include "platform/Workspace.h"

using GlassPainting::white;
using GlassPainting::withOpacity;

namespace {

// Where a label puts its text in the room it is given, unless a screen says otherwise.
constexpr Qt::Alignment kLeading = Qt::AlignLeft | Qt::AlignVCenter;

constexpr int kSide = 20;
constexpr int kIconSide = 44;
// Icons are drawn once at this many pixels per point, enough for any display they land on.
constexpr int kIconScale = 4;
constexpr int kCopyFadeMs = 150;
constexpr int kShareShadowRoom = 24;
// Far more than any capsule's half height: RoundedPanel draws a capsule.
constexpr qreal kCapsule = 1000;

// The share addresses of the services, each on its own host.
const QString kTelegramHost = QStringLiteral("t.me");
const QString kWhatsAppHost = QStringLiteral("wa.me");
const QString kInstagramHost = QStringLiteral("www.instagram.com");
const QString kFacebookHost = QStringLiteral("www.facebook.com");
const QString kXHost = QStringLiteral("x.com");
const QString kLinkedInHost = QStringLiteral("www.linkedin.com");

struct IconCache
{
    QHash<QString, QImage> images;
};

QFont spaced(QFont font, qreal spacing)
{
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

// Fades a widget to the look of something that cannot be used now, or back.
void setUnavailableLook(QWidget *widget, bool unavailable)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(unavailable ? MacShareSheetView::unavailableOpacity : 1.0);
    effect->setEnabled(unavailable);
}

// The copy mark of the code card: a rounded plate with the copy symbol, which turns into a check
// mark in the brand's second colour while the copy is fresh.
class CopyMark final : public QWidget
{
public:
    CopyMark()
        : m_fade(new QVariantAnimation(this))
    {
        setFixedSize(72, 36);
        setAttribute(Qt::WA_TranslucentBackground);
        m_fade->setDuration(kCopyFadeMs);
        m_fade->setEasingCurve(QEasingCurve::InOutQuad);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_progress = value.toReal();
            update();
        });
    }

    void setCopied(bool copied)
    {
        const qreal target = copied ? 1.0 : 0.0;
        m_fade->stop();
        if (!isVisible()) {
            m_progress = target;
            update();
            return;
        }
        m_fade->setStartValue(m_progress);
        m_fade->setEndValue(target);
        m_fade->start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area(rect());
        const QPainterPath plate = GlassPainting::continuousRoundedRect(area, 10);
        painter.fillPath(plate, white(0.15 * (1 - m_progress)));
        painter.fillPath(plate, withOpacity(AppColors::brandSecondary(), 0.2 * m_progress));
        const QRectF box(area.center() - QPointF(7, 7), QSizeF(14, 14));
        if (m_progress < 1) {
            painter.setOpacity(1 - m_progress);
            Symbol::paint(&painter, box, QStringLiteral("doc.on.doc"), white(0.9));
        }
        if (m_progress > 0) {
            painter.setOpacity(m_progress);
            Symbol::paint(&painter, box, QStringLiteral("checkmark"), AppColors::brandSecondary());
        }
    }

private:
    QVariantAnimation *m_fade;
    qreal m_progress = 0;
};

// A service's icon, or the share symbol when the bundle has none for it.
class ServiceIcon final : public QWidget
{
public:
    explicit ServiceIcon(const QString &iconName)
        : m_image(MacShareSheetView::socialIcon(iconName))
    {
        setFixedSize(kIconSide, kIconSide);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!m_image.isNull()) {
            painter.drawImage(QRectF(rect()), m_image);
            return;
        }
        const QRectF box(QRectF(rect()).center() - QPointF(9, 9), QSizeF(18, 18));
        Symbol::paint(&painter, box, QStringLiteral("square.and.arrow.up"), Qt::white);
    }

private:
    QImage m_image;
};

// The round mark at the start of a milestone row: the emoji, or a check mark once claimed.
class MilestoneCircle final : public QWidget
{
public:
    explicit MilestoneCircle(const QString &emoji)
        : m_emoji(emoji)
    {
        setFixedSize(42, 42);
        setAttribute(Qt::WA_TranslucentBackground);
    }

    void setState(bool reached, bool claimed)
    {
        m_reached = reached;
        m_claimed = claimed;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_claimed ? AppColors::brandSecondary() : white(m_reached ? 0.25 : 0.12));
        painter.drawEllipse(QRectF(rect()));
        if (m_claimed) {
            const QRectF box(QRectF(rect()).center() - QPointF(9, 9), QSizeF(18, 18));
            Symbol::paint(&painter, box, QStringLiteral("checkmark"), Qt::white);
            return;
        }
        painter.setOpacity(m_reached ? 1.0 : 0.45);
        painter.setFont(appFont(QStringLiteral("Outfit-Regular"), 18));
        painter.setPen(Qt::white);
        painter.drawText(QRectF(rect()), Qt::AlignCenter, m_emoji);
    }

private:
    QString m_emoji;
    bool m_reached = false;
    bool m_claimed = false;
};

// One milestone: its mark, reward and description, and either the count it needs or, once reached
// and not yet claimed, the hint to claim it on the phone.
class MilestoneRow final : public QWidget
{
public:
    explicit MilestoneRow(const MacShareSheetView::Milestone &milestone)
        : m_id(milestone.id)
        , m_panel(new RoundedPanel(12, Qt::transparent, white(0.2)))
        , m_circle(new MilestoneCircle(milestone.emoji))
        , m_reward(
              new PlainLabel(milestone.reward, appFont(QStringLiteral("Outfit-SemiBold"), 15), white(0.55), kLeading))
        , m_description(new PlainLabel(milestone.description, appFont(QStringLiteral("Outfit-Regular"), 12),
                                       white(0.45), kLeading))
        , m_hint(new RoundedPanel(kCapsule, Qt::transparent, Qt::transparent))
        , m_count(new RoundedPanel(kCapsule, white(0.1), Qt::transparent))
        , m_countLabel(new PlainLabel(MacShareSheetView::inviteCountText(milestone.id),
                                      appFont(QStringLiteral("Outfit-Medium"), 11), white(0.55), kLeading))
    {
        setObjectName(QStringLiteral("milestone-%1").arg(m_id));
        setAttribute(Qt::WA_TranslucentBackground);
        auto *frame = new QVBoxLayout(this);
        frame->setContentsMargins(0, 0, 0, 0);
        frame->addWidget(m_panel);
        auto *row = new QHBoxLayout(m_panel);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(14);
        row->addWidget(m_circle, 0, Qt::AlignVCenter);
        auto *texts = new StackBox(StackBox::Axis::column, 2);
        QBoxLayout *column = texts->stack();
        column->addWidget(m_reward);
        column->addWidget(m_description);
        row->addWidget(texts, 0, Qt::AlignVCenter);
        row->addStretch(1);

        auto *hintRow = new QHBoxLayout(m_hint);
        hintRow->setContentsMargins(8, 4, 8, 4);
        hintRow->setSpacing(5);
        hintRow->addWidget(new SymbolView(QStringLiteral("iphone"), 11, Qt::white), 0, Qt::AlignVCenter);
        hintRow->addWidget(new PlainLabel(tamsoText(QStringLiteral("claim on iphone")),
                                          appFont(QStringLiteral("Outfit-Medium"), 11), Qt::white, kLeading),
                           0, Qt::AlignVCenter);
        m_hint->setObjectName(QStringLiteral("claimHint"));
        row->addWidget(m_hint, 0, Qt::AlignVCenter);

        auto *countRow = new QHBoxLayout(m_count);
        countRow->setContentsMargins(8, 4, 8, 4);
        countRow->addWidget(m_countLabel);
        m_count->setObjectName(QStringLiteral("countBadge"));
        row->addWidget(m_count, 0, Qt::AlignVCenter);
    }

    void setState(qint64 inviteCount, const QSet<QString> &claimedRewards, const QColor &accent)
    {
        const bool reached = MacShareSheetView::isReached(m_id, inviteCount);
        const bool claimed = MacShareSheetView::isClaimed(m_id, claimedRewards);
        m_circle->setState(reached, claimed);
        m_reward->setColor(white(reached ? 1.0 : 0.55));
        m_description->setColor(white(reached ? 0.9 : 0.45));
        const bool hint = reached && !claimed;
        m_hint->setVisible(hint);
        m_hint->setColors(withOpacity(accent, 0.35), Qt::transparent);
        m_count->setVisible(!hint);
        m_count->setColors(claimed ? withOpacity(AppColors::brandSecondary(), 0.2) : white(0.1), Qt::transparent);
        m_countLabel->setColor(claimed ? AppColors::brandSecondary() : white(0.55));
        if (reached)
            m_panel->setColors(white(0.12), white(0.15));
        else
            m_panel->setColors(Qt::transparent, white(0.2));
    }

private:
    int m_id;
    RoundedPanel *m_panel;
    MilestoneCircle *m_circle;
    PlainLabel *m_reward;
    PlainLabel *m_description;
    RoundedPanel *m_hint;
    RoundedPanel *m_count;
    PlainLabel *m_countLabel;
};

} // namespace

const QSize MacShareSheetView::sheetSize(460, 720);

MacShareSheetView::MacShareSheetView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MacShareSheetView"));
    auto *stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    m_background = new TamsoAnimatedBackground({}, 1.0, false, this);
    m_background->setCornerRadius(Sheet::cornerRadius);
    stack->addWidget(m_background, 0, 0);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("shareScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new StackBox(StackBox::Axis::column, 0);
    QBoxLayout *column = content->stack();
    const auto block = [column](QWidget *widget, int top, int bottom = 0) {
        auto *holder = new StackBox(StackBox::Axis::column, -1);
        QBoxLayout *layout = holder->stack();
        layout->setContentsMargins(kSide, top, kSide, bottom);
        layout->addWidget(widget);
        column->addWidget(holder);
    };
    block(buildHeader(), 56);
    block(buildCodeCard(), 22);
    block(buildQuickShare(), 28);
    // The share button's shadow reaches below it; its block keeps that room, and the next block's gap
    // starts inside it.
    block(buildShareButton(), 20, kShareShadowRoom);
    block(buildMilestones(), 32 - kShareShadowRoom);

    auto *footnote = new PlainLabel(tamsoText(QStringLiteral("each friend must complete their first claim for it to "
                                                             "count")),
                                    appFont(QStringLiteral("Outfit-Regular"), 10), Qt::white);
    footnote->setCentredParagraph();
    auto *footHolder = new StackBox(StackBox::Axis::column, -1);
    QBoxLayout *footLayout = footHolder->stack();
    footLayout->setContentsMargins(32, 10, 32, 28);
    footLayout->addWidget(footnote);
    column->addWidget(footHolder);
    column->addStretch(1);
    scroll->setWidget(content);
    // A scroll area fills its content's background; this content lies on the sheet's own backdrop.
    content->setAutoFillBackground(false);
    stack->addWidget(scroll, 0, 0);

    m_closeButton = new RoundSymbolButton(QStringLiteral("xmark"), 30, 13, Qt::white, white(0.12), this);
    m_closeButton->setObjectName(QStringLiteral("shareClose"));
    m_closeButton->setAccessibleName(tamsoText(QStringLiteral("close")));
    m_closeButton->move(14, 14);
    m_closeButton->raise();
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] {
        if (Sheet *sheet = Sheet::of(this))
            sheet->dismiss();
    });

    MacAccountManager *account = MacAccountManager::shared();
    connect(account, &MacAccountManager::mirrorChanged, this, [this] { refresh(); });
    connect(account, &MacAccountManager::linkedUidChanged, this, [this] { refresh(); });
    connect(MacDayStreakManager::shared(), &MacDayStreakManager::currentStreakChanged, this, [this] { refresh(); });
    refresh();
}

QString MacShareSheetView::referralCode(const std::optional<MirroredAccount> &mirror)
{
    return mirror ? mirror->referralCode.value_or(QString()) : QString();
}

QString MacShareSheetView::referralLink(const QString &code)
{
    // One path segment whatever the code holds: a "/", "?" or "#" in it cannot reach another page.
    return QStringLiteral("https://") + ProductLinks::websiteHost() + QStringLiteral("/r/")
        + QString::fromLatin1(QUrl::toPercentEncoding(code));
}

QString MacShareSheetView::shareText(const std::optional<MirroredAccount> &mirror)
{
    const QString code = referralCode(mirror);
    const std::optional<QString> nickname = mirror ? mirror->nickname : std::nullopt;
    // The nickname and the code are filled in once; what they hold is never read as a placeholder.
    const QString greeting = nickname && !nickname->isEmpty()
        ? tamsoText(QStringLiteral("Hey, this is your invite from %@ to take back control of your time."),
                    QStringLiteral("@") + *nickname)
        : tamsoText(QStringLiteral("Hey, this is your invite to take back control of your time."));
    const QString gap = QStringLiteral("\n\n");
    return greeting + gap
        + tamsoText(QStringLiteral("I'm using Tamso to fight phone addiction and actually live my life \U0001F4F5"))
        + gap + tamsoText(QStringLiteral("Tap the link or use code \"%@\" for 500 free tokens."), code) + gap
        + referralLink(code);
}

QString MacShareSheetView::percentEncoded(const QString &text)
{
    // The unreserved punctuation is escaped too, leaving only ASCII letters and digits.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArray(), QByteArrayLiteral("-._~")));
}

QList<MacShareSheetView::QuickShare> MacShareSheetView::quickShares(const QString &referralLink,
                                                                    const QString &shareText)
{
    const QString link = percentEncoded(referralLink);
    const QString text = percentEncoded(shareText);
    const auto https = [](const QString &host) { return QStringLiteral("https://") + host; };
    return {
        {QStringLiteral("social_telegram"), QStringLiteral("Telegram"),
         https(kTelegramHost) + QStringLiteral("/share/url?url=") + link + QStringLiteral("&text=") + text},
        {QStringLiteral("social_whatsapp"), QStringLiteral("WhatsApp"),
         https(kWhatsAppHost) + QStringLiteral("/?text=") + text},
        {QStringLiteral("social_instagram"), QStringLiteral("Instagram"), https(kInstagramHost)},
        {QStringLiteral("social_facebook"), QStringLiteral("Facebook"),
         https(kFacebookHost) + QStringLiteral("/sharer/sharer.php?u=") + link},
        {QStringLiteral("social_x"), QStringLiteral("X"), https(kXHost) + QStringLiteral("/intent/tweet?text=") + text},
        {QStringLiteral("social_linkedin"), QStringLiteral("LinkedIn"),
         https(kLinkedInHost) + QStringLiteral("/sharing/share-offsite/?url=") + link},
    };
}

QList<MacShareSheetView::Milestone> MacShareSheetView::milestones()
{
    return {
        {1, QStringLiteral("\U0001F30C"), tamsoText(QStringLiteral("Nebula Aura")),
         tamsoText(QStringLiteral("activate on your iphone"))},
        {3, QStringLiteral("\U0001FA99"), tamsoText(QStringLiteral("+15,000 Tokens")),
         tamsoText(QStringLiteral("Instant token boost"))},
    };
}

bool MacShareSheetView::isClaimed(int milestoneId, const QSet<QString> &claimedRewards)
{
    switch (milestoneId) {
    case 1:
        return claimedRewards.contains(QStringLiteral("nebula_aura"));
    case 3:
        // Accounts that claimed before the boost grew keep the reward under its old name.
        return claimedRewards.contains(QStringLiteral("tokens_15000"))
            || claimedRewards.contains(QStringLiteral("tokens_5000"));
    default:
        return false;
    }
}

bool MacShareSheetView::isReached(int milestoneId, qint64 inviteCount)
{
    return inviteCount >= milestoneId;
}

QString MacShareSheetView::invitedText(qint64 inviteCount)
{
    return QString::number(inviteCount) + QLatin1Char(' ') + tamsoText(QStringLiteral("invited"));
}

QString MacShareSheetView::inviteCountText(int milestoneId)
{
    return QString::number(milestoneId) + QLatin1Char(' ')
        + tamsoText(milestoneId == 1 ? QStringLiteral("invite") : QStringLiteral("invites"));
}

QColor MacShareSheetView::accent(qint64 streak)
{
    return MainWindow::auraColor(streak);
}

QImage MacShareSheetView::socialIcon(const QString &iconName)
{
    QHash<QString, QImage> &cache = SharedInstances::get<IconCache>()->images;
    if (const auto found = cache.constFind(iconName); found != cache.constEnd())
        return found.value();
    QImage image;
    if (const std::optional<QString> path = Bundle::tamso().imageUrl(iconName, QStringLiteral("svg"))) {
        QSvgRenderer renderer(*path);
        if (renderer.isValid()) {
            image = QImage(kIconSide * kIconScale, kIconSide * kIconScale, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.setAspectRatioMode(Qt::KeepAspectRatio);
            renderer.render(&painter, QRectF(image.rect()));
        }
    }
    // A miss is remembered as well: the bundle is not asked again for that name.
    cache.insert(iconName, image);
    return image;
}

QWidget *MacShareSheetView::buildHeader()
{
    auto *header = new StackBox(StackBox::Axis::column, 6);
    QBoxLayout *column = header->stack();

    auto *title = new MixedTextLabel(
        {{appFont(QStringLiteral("InstrumentSerif-Regular"), 32), tamsoText(QStringLiteral("invite "))},
         {appFont(QStringLiteral("InstrumentSerif-Italic"), 32), tamsoText(QStringLiteral("friends"))}},
        Qt::white);
    title->setObjectName(QStringLiteral("shareTitle"));
    column->addWidget(title);

    column->addWidget(new PlainLabel(tamsoText(QStringLiteral("share tamso, earn real rewards")),
                                     appFont(QStringLiteral("Outfit-Regular"), 14), white(0.8), kLeading));

    auto *gift = new StackBox(StackBox::Axis::row, 8);
    QBoxLayout *giftRow = gift->stack();
    giftRow->setContentsMargins(0, 8, 0, 0);
    giftRow->addWidget(new SymbolView(QStringLiteral("gift.fill"), 12, white(0.7)), 0, Qt::AlignVCenter);
    auto *giftText = new PlainLabel(tamsoText(QStringLiteral("your friend gets 500 free tokens on their first claim")),
                                    appFont(QStringLiteral("Outfit-Regular"), 12), white(0.7), kLeading);
    giftText->setWordWrap(true);
    giftRow->addWidget(giftText, 1, Qt::AlignVCenter);
    column->addWidget(gift);
    return header;
}

QWidget *MacShareSheetView::buildCodeCard()
{
    auto *content = new StackBox(StackBox::Axis::row, 0);
    QBoxLayout *row = content->stack();
    auto *texts = new StackBox(StackBox::Axis::column, 4);
    QBoxLayout *column = texts->stack();
    column->addWidget(new PlainLabel(tamsoText(QStringLiteral("your referral code")),
                                     spaced(appFont(QStringLiteral("Outfit-Medium"), 11), 1), white(0.7), kLeading));
    m_codeLabel
        = new PlainLabel(QString(), appFont(QStringLiteral("InstrumentSerif-Regular"), 28), Qt::white, kLeading);
    m_codeLabel->setObjectName(QStringLiteral("referralCode"));
    column->addWidget(m_codeLabel);
    m_codeSpinner = new ActivitySpinner(ActivitySpinner::Size::small, Qt::white);
    column->addWidget(m_codeSpinner);
    row->addWidget(texts, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_copyMark = new CopyMark;
    row->addWidget(m_copyMark, 0, Qt::AlignVCenter);

    auto *card = new PlainButton(content);
    card->setObjectName(QStringLiteral("codeCard"));
    card->setAccessibleName(tamsoText(QStringLiteral("your referral code")));
    card->setContentMargins(QMargins(16, 16, 16, 16));
    card->setBackground([](QPainter *painter, const QRectF &rect, bool pressed) {
        const QPainterPath shape = GlassPainting::continuousRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 12);
        painter->fillPath(shape, white(pressed ? 0.09 : 0.05));
        painter->setPen(QPen(white(0.1), 1));
        painter->drawPath(shape);
    });
    connect(card, &QAbstractButton::clicked, this, &MacShareSheetView::copyCode);
    m_codeCard = card;
    return card;
}

QWidget *MacShareSheetView::buildQuickShare()
{
    auto *section = new StackBox(StackBox::Axis::column, 12);
    QBoxLayout *column = section->stack();
    column->addWidget(new PlainLabel(tamsoText(QStringLiteral("quick share")),
                                     spaced(appFont(QStringLiteral("Outfit-SemiBold"), 13), 1), white(0.8), kLeading));

    auto *strip = new StackBox(StackBox::Axis::row, 12);
    QBoxLayout *row = strip->stack();
    const QList<QuickShare> services = quickShares(QString(), QString());
    for (qsizetype i = 0; i < services.size(); ++i) {
        auto *label = new StackBox(StackBox::Axis::column, 6);
        QBoxLayout *labelColumn = label->stack();
        labelColumn->addWidget(new ServiceIcon(services.at(i).iconName), 0, Qt::AlignHCenter);
        auto *name = new PlainLabel(services.at(i).name, appFont(QStringLiteral("Outfit-Medium"), 11), white(0.75));
        labelColumn->addWidget(name);
        auto *button = new PlainButton(label);
        button->setObjectName(QStringLiteral("quickShare-") + services.at(i).name);
        button->setAccessibleName(services.at(i).name);
        connect(button, &QAbstractButton::clicked, this, [this, i] { openQuickShare(int(i)); });
        m_quickShareButtons.append(button);
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(strip);
    strip->setAutoFillBackground(false);
    scroll->setFixedHeight(strip->sizeHint().height());
    column->addWidget(scroll);
    return section;
}

QWidget *MacShareSheetView::buildShareButton()
{
    auto *content = new StackBox(StackBox::Axis::row, 10);
    QBoxLayout *row = content->stack();
    row->addStretch(1);
    auto *symbol = new SymbolView(QStringLiteral("square.and.arrow.up"), 16, Qt::white);
    m_shareSymbol = symbol;
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    m_shareLabel = new PlainLabel(tamsoText(QStringLiteral("share my code")),
                                  appFont(QStringLiteral("Outfit-Bold"), 17), Qt::white, kLeading);
    m_shareLabel->setObjectName(QStringLiteral("shareLabel"));
    row->addWidget(m_shareLabel, 0, Qt::AlignVCenter);
    row->addStretch(1);

    auto *button = new PlainButton(content);
    button->setObjectName(QStringLiteral("shareButton"));
    button->setAccessibleName(m_shareLabel->text());
    button->setFixedHeight(54);
    connect(button, &QAbstractButton::clicked, this, &MacShareSheetView::share);
    m_shareButton = button;
    auto *shadow = new GlassShadowEffect(button);
    shadow->setCornerRadius(16);
    button->setGraphicsEffect(shadow);
    return button;
}

QWidget *MacShareSheetView::buildMilestones()
{
    auto *section = new StackBox(StackBox::Axis::column, 0);
    QBoxLayout *column = section->stack();

    auto *heading = new StackBox(StackBox::Axis::row, -1);
    QBoxLayout *headingRow = heading->stack();
    headingRow->addWidget(new PlainLabel(tamsoText(QStringLiteral("rewards")),
                                         spaced(appFont(QStringLiteral("Outfit-SemiBold"), 13), 1), Qt::white,
                                         kLeading));
    headingRow->addStretch(1);
    m_invitedLabel = new PlainLabel(QString(), appFont(QStringLiteral("Outfit-Regular"), 12), Qt::white, kLeading);
    m_invitedLabel->setObjectName(QStringLiteral("invitedCount"));
    headingRow->addWidget(m_invitedLabel);
    column->addWidget(heading);
    column->addSpacing(10);

    auto *rows = new StackBox(StackBox::Axis::column, 8);
    QBoxLayout *rowColumn = rows->stack();
    for (const Milestone &milestone : milestones()) {
        auto *row = new MilestoneRow(milestone);
        m_milestoneRows.append(row);
        rowColumn->addWidget(row);
    }
    column->addWidget(rows);
    column->addSpacing(12);

    auto *claim = new StackBox(StackBox::Axis::row, 6);
    QBoxLayout *claimRow = claim->stack();
    claimRow->addWidget(new SymbolView(QStringLiteral("iphone"), 11, white(0.5)), 0, Qt::AlignVCenter);
    claimRow->addWidget(new PlainLabel(tamsoText(QStringLiteral("claim rewards in tamso on your iphone.")),
                                       appFont(QStringLiteral("Outfit-Regular"), 11), white(0.5), kLeading),
                        0, Qt::AlignVCenter);
    column->addWidget(claim, 0, Qt::AlignHCenter);
    return section;
}

void MacShareSheetView::refresh()
{
    const std::optional<MirroredAccount> &mirror = MacAccountManager::shared()->mirror();
    const qint64 streak = MacDayStreakManager::shared()->currentStreak();
    const QColor tint = accent(streak);
    m_background->setColors(AuraLevel::blobColorsForBackground(AuraLevel::getCurrentLevel(streak)));

    const QString code = referralCode(mirror);
    const bool hasCode = !code.isEmpty();
    m_codeLabel->setText(code);
    m_codeLabel->setVisible(hasCode);
    m_codeSpinner->setVisible(!hasCode);
    m_codeCard->setEnabled(hasCode);
    m_codeCard->setCursor(hasCode ? Qt::PointingHandCursor : Qt::ArrowCursor);

    for (QAbstractButton *button : std::as_const(m_quickShareButtons)) {
        button->setEnabled(hasCode);
        button->setCursor(hasCode ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setUnavailableLook(button, !hasCode);
    }
    // The button carries its shadow as its effect, so its unavailable look is painted rather than an
    // opacity effect: the plate, the shadow and the label each fade.
    const qreal opacity = hasCode ? 1.0 : unavailableOpacity;
    m_shareButton->setEnabled(hasCode);
    m_shareButton->setCursor(hasCode ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_shareLabel->setColor(white(opacity));
    static_cast<SymbolView *>(m_shareSymbol)->setColor(white(opacity));
    static_cast<PlainButton *>(m_shareButton)
        ->setBackground([tint, opacity](QPainter *painter, const QRectF &rect, bool pressed) {
            painter->setOpacity(opacity);
            const QPainterPath shape = GlassPainting::continuousRoundedRect(rect, 16);
            painter->fillPath(shape, pressed ? withOpacity(tint, 0.85) : tint);
            QLinearGradient sheen(rect.topLeft(), QPointF(rect.left(), rect.center().y()));
            sheen.setColorAt(0, white(0.22));
            sheen.setColorAt(1, white(0));
            painter->fillPath(shape, sheen);
        });
    static_cast<GlassShadowEffect *>(m_shareButton->graphicsEffect())
        ->setShadows({{withOpacity(tint, 0.55 * opacity), 16, QPointF(0, 6)}});

    const qint64 invites = mirror ? mirror->inviteCount : 0;
    const QSet<QString> claimed = mirror ? mirror->claimedRewards : QSet<QString>();
    m_invitedLabel->setText(invitedText(invites));
    for (QWidget *row : std::as_const(m_milestoneRows))
        static_cast<MilestoneRow *>(row)->setState(invites, claimed, tint);
}

void MacShareSheetView::copyCode()
{
    const QString code = referralCode(MacAccountManager::shared()->mirror());
    if (code.isEmpty())
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(code);
    setCopied(true);
    // Every copy ends its own copied look; a later copy does not put an earlier end off.
    Scheduler::current().after(copiedLookDuration, this, [this] { setCopied(false); });
}

void MacShareSheetView::share()
{
    const std::optional<MirroredAccount> &mirror = MacAccountManager::shared()->mirror();
    if (referralCode(mirror).isEmpty())
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(shareText(mirror));
    setShareCopied(true);
    Scheduler::current().after(copiedLookDuration, this, [this] { setShareCopied(false); });
}

void MacShareSheetView::setCopied(bool copied)
{
    m_isCopied = copied;
    static_cast<CopyMark *>(m_copyMark)->setCopied(copied);
}

void MacShareSheetView::setShareCopied(bool copied)
{
    m_isShareCopied = copied;
    static_cast<SymbolView *>(m_shareSymbol)
        ->setName(copied ? QStringLiteral("checkmark") : QStringLiteral("square.and.arrow.up"));
    m_shareLabel->setText(copied ? tamsoText(QStringLiteral("invitation copied — paste it anywhere"))
                                 : tamsoText(QStringLiteral("share my code")));
}

void MacShareSheetView::openQuickShare(int index)
{
    const std::optional<MirroredAccount> &mirror = MacAccountManager::shared()->mirror();
    const QString code = referralCode(mirror);
    if (code.isEmpty())
        return;
    const QList<QuickShare> services = quickShares(referralLink(code), shareText(mirror));
    if (index < 0 || index >= services.size())
        return;
    const QUrl address(services.at(index).address, QUrl::StrictMode);
    if (!address.isValid())
        return;
    Platform::workspace().openUrl(address);
}

QString MacShareSheetView::shownCode() const
{
    return m_codeLabel->isVisibleTo(this) ? m_codeLabel->text() : QString();
}

QString MacShareSheetView::shownInvitedText() const
{
    return m_invitedLabel->text();
}

void MacShareSheetView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The close button sits in the top-leading corner of the sheet itself.
    if (Sheet *sheet = Sheet::of(this))
        sheet->setShowsCloseButton(false);
    m_closeButton->raise();
}

void MacShareSheetView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_closeButton->raise();
}
