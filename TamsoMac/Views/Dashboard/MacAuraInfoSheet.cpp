#include "TamsoMac/Views/Dashboard/MacAuraInfoSheet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/QuietScrollArea.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Components/TabularLabel.h"
#include "TamsoMac/Components/TamsoAnimatedBackground.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Views/Dashboard/MacAuraGlowBox.h"

using GlassPainting::white;
using GlassPainting::withOpacity;

namespace {

// The margin of the sheet's sections; the cards' shadows spread into it.
constexpr int kSideMargin = 24;

QFont trackedFont(const char *name, qreal size)
{
    QFont f = appFont(name, size);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    return f;
}

PlainLabel *label(const QString &text, const QFont &font, const QColor &color)
{
    return new PlainLabel(text, font, color, Qt::AlignLeft | Qt::AlignVCenter);
}

QHBoxLayout *row(int spacing)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QVBoxLayout *column(QWidget *owner, int spacing, const QMargins &margins = {})
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

// The flame picture scaled to fit a square.
class FireIcon final : public QWidget
{
public:
    explicit FireIcon(int side, QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(side, side);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QImage &image = MacAuraInfoSheet::fireImage();
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF fitted = QSizeF(image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
                          image);
    }
};

// The flame before a text, or the text alone when there is no flame.
void addFire(QHBoxLayout *layout, int side)
{
    if (!MacAuraInfoSheet::fireImage().isNull())
        layout->addWidget(new FireIcon(side), 0, Qt::AlignVCenter);
}

// The daily bonus of a level on a brand-tinted capsule.
class BonusChip final : public QWidget
{
public:
    BonusChip(qint64 bonus, qreal fontSize, qreal iconSize, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_text(tamsoText(QStringLiteral("+%lld tokens/day"), bonus))
        , m_font(appFont("Outfit-SemiBold", fontSize))
        , m_iconSize(iconSize)
    {
        setObjectName(QStringLiteral("bonusChip"));
        setAccessibleName(m_text);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QString text() const { return m_text; }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(m_font);
        return QSize(static_cast<int>(std::ceil(kPadX * 2 + m_iconSize + kGap + metrics.horizontalAdvance(m_text))),
                     static_cast<int>(std::ceil(std::max(metrics.height(), m_iconSize) + kPadY * 2)));
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor brand = AppColors::brandPrimary();
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal radius = std::min<qreal>(20, box.height() / 2);
        painter.setPen(QPen(withOpacity(brand, 0.4), 1));
        painter.setBrush(withOpacity(brand, 0.2));
        painter.drawRoundedRect(box, radius, radius);
        const QRectF icon(kPadX, (height() - m_iconSize) / 2, m_iconSize, m_iconSize);
        Symbol::paint(&painter, icon, QStringLiteral("bolt.fill"), brand);
        painter.setFont(m_font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(icon.right() + kGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

private:
    static constexpr qreal kPadX = 10;
    static constexpr qreal kPadY = 5;
    static constexpr qreal kGap = 5;
    QString m_text;
    QFont m_font;
    qreal m_iconSize;
};

// A one-line text that shrinks down to three quarters of its size before it lets itself be cut.
class ShrinkingLabel final : public QWidget
{
public:
    ShrinkingLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_text(text)
        , m_font(font)
        , m_color(color)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QString text() const { return m_text; }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(m_font);
        return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(m_text))),
                     static_cast<int>(std::ceil(metrics.height())));
    }
    QSize minimumSizeHint() const override
    {
        const QSize full = sizeHint();
        return QSize(static_cast<int>(std::ceil(full.width() * 0.75)), full.height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QFont shown = m_font;
        const qreal natural = QFontMetricsF(m_font).horizontalAdvance(m_text);
        if (natural > width() && natural > 0)
            shown.setPointSizeF(m_font.pointSizeF() * std::max(0.75, width() / natural));
        painter.setFont(shown);
        painter.setPen(m_color);
        painter.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter, m_text);
    }

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
};

// The bar from zero days to the next level.
class AuraProgressBar final : public QWidget
{
public:
    AuraProgressBar(double progress, const QColor &accent, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_progress(progress)
        , m_accent(accent)
    {
        setObjectName(QStringLiteral("auraProgressBar"));
        setFixedHeight(8);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    qreal fillWidth() const { return MacAuraInfoSheet::fillWidth(width(), m_progress); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF track(rect());
        painter.setBrush(white(0.08));
        painter.drawRoundedRect(track, 5, 5);
        const QRectF fill(track.topLeft(), QSizeF(fillWidth(), track.height()));
        painter.setBrush(
            GlassPainting::horizontalGradient(fill, {withOpacity(m_accent, 0.98), withOpacity(m_accent, 0.72)}));
        painter.drawRoundedRect(fill, 5, 5);
    }

private:
    double m_progress;
    QColor m_accent;
};

// The card of the level held now, washed in its glow.
class CurrentAuraCard final : public QWidget
{
public:
    CurrentAuraCard(const QColor &glow, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_glow(glow)
    {
        setObjectName(QStringLiteral("currentAuraCard"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        const QPainterPath shape = GlassPainting::continuousRoundedRect(box, 18);
        painter.fillPath(shape, withOpacity(m_glow, 0.22));
        painter.save();
        painter.setClipPath(shape);
        GlassPainting::Shadow innerGlow;
        innerGlow.color = withOpacity(m_glow, 0.15);
        innerGlow.radius = 4;
        innerGlow.strokeWidth = 4;
        GlassPainting::drawShadow(&painter, GlassPainting::continuousRoundedRect(box.adjusted(2, 2, -2, -2), 16),
                                  innerGlow);
        painter.restore();
        painter.strokePath(shape, QPen(withOpacity(m_glow, 0.55), 1.5));
    }

private:
    QColor m_glow;
};

// A hairline across the card.
class Divider final : public QWidget
{
public:
    explicit Divider(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), white(0.08)); }
};

// The card of the next level: an outline only.
class NextAuraCard final : public QWidget
{
public:
    explicit NextAuraCard(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("nextAuraCard"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.strokePath(GlassPainting::continuousRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16),
                           QPen(white(0.15), 1));
    }
};

// A text on a faint capsule.
class CapsuleLabel final : public QWidget
{
public:
    CapsuleLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_text(text)
        , m_font(font)
        , m_color(color)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QString text() const { return m_text; }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(m_font);
        return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(m_text) + 24)),
                     static_cast<int>(std::ceil(metrics.height() + 10)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(GlassPainting::capsule(QRectF(rect())), white(0.08));
        painter.setFont(m_font);
        painter.setPen(m_color);
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
};

// The scrolled column. It draws the shadows that the current card and its big tile cast, which reach
// beyond their own bounds, behind them.
class SheetColumn final : public QWidget
{
public:
    struct Caster
    {
        QPointer<QWidget> widget;
        qreal cornerRadius;
        GlassPainting::Shadow shadow;
    };

    void addCaster(QWidget *widget, qreal cornerRadius, const GlassPainting::Shadow &shadow)
    {
        m_casters.append({widget, cornerRadius, shadow});
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const Caster &caster : std::as_const(m_casters)) {
            if (!caster.widget || !caster.widget->isVisible())
                continue;
            const QRectF box(caster.widget->mapTo(this, QPoint(0, 0)), QSizeF(caster.widget->size()));
            GlassPainting::drawShadow(&painter, GlassPainting::continuousRoundedRect(box, caster.cornerRadius),
                                      caster.shadow);
        }
    }

private:
    QList<Caster> m_casters;
};

GlassPainting::Shadow shadow(const QColor &color, qreal radius, qreal dy = 0)
{
    GlassPainting::Shadow s;
    s.color = color;
    s.radius = radius;
    s.offset = QPointF(0, dy);
    return s;
}

QString lowered(const AuraLevel &level)
{
    return level.name().toLower();
}

} // namespace

MacAuraInfoSheet::MacAuraInfoSheet(MacDayStreakManager *streakManager, QWidget *parent)
    : AuraSheetFrame(parent)
    , m_streakManager(streakManager ? streakManager : MacDayStreakManager::shared())
    , m_scroll(new QuietScrollArea(new QWidget))
{
    setObjectName(QStringLiteral("MacAuraInfoSheet"));
    // The backdrop keeps to the sheet's rounded corners.
    if (auto *background = findChild<TamsoAnimatedBackground *>(QString(), Qt::FindDirectChildrenOnly))
        background->setCornerRadius(Sheet::cornerRadius);
    setContent(m_scroll);
    rebuild();
}

const QImage &MacAuraInfoSheet::fireImage()
{
    static const QImage image = Bundle::tamso().image(QStringLiteral("fire"));
    return image;
}

double MacAuraInfoSheet::progress(qint64 streak, const AuraLevel &next)
{
    if (streak <= 0 || next.dayRequirement() <= 0)
        return 0;
    const double ratio = static_cast<double>(streak) / static_cast<double>(next.dayRequirement());
    return ratio < 1 ? ratio : 1;
}

qreal MacAuraInfoSheet::fillWidth(qreal track, double progress)
{
    return std::max<qreal>(8, track * progress);
}

int MacAuraInfoSheet::unlockedCount(qint64 streak)
{
    const QList<AuraLevel> &levels = AuraLevel::allLevels();
    return static_cast<int>(std::count_if(
        levels.begin(), levels.end(), [streak](const AuraLevel &level) { return streak >= level.dayRequirement(); }));
}

QString MacAuraInfoSheet::rewardText(const AuraLevel &level)
{
    // The two highest levels pay once, in a lump, rather than by the day.
    if (level.dayRequirement() == 500)
        return tamsoText(QStringLiteral("+%@ bonus"), QStringLiteral("500,000"));
    if (level.dayRequirement() == 1000)
        return tamsoText(QStringLiteral("+%@ bonus"), QStringLiteral("1,000,000"));
    return tamsoText(QStringLiteral("+%lld tokens/day"), AuraLevel::getDailyBonusForAura(level.dayRequirement()));
}

std::optional<qreal> MacAuraInfoSheet::shownFillWidth() const
{
    if (auto *bar = dynamic_cast<AuraProgressBar *>(m_progressBar))
        return bar->fillWidth();
    return std::nullopt;
}

void MacAuraInfoSheet::auraChanged()
{
    rebuild();
}

void MacAuraInfoSheet::showEvent(QShowEvent *event)
{
    AuraSheetFrame::showEvent(event);
    // The back button in the corner is this sheet's close control; a second one would compete with it.
    if (Sheet *sheet = Sheet::of(this))
        sheet->setShowsCloseButton(false);
}

void MacAuraInfoSheet::rebuild()
{
    m_streak = m_streakManager->currentStreak();
    const std::optional<AuraLevel> current = AuraLevel::getCurrentLevel(m_streak);
    const std::optional<AuraLevel> next = AuraLevel::getNextLevel(m_streak);
    m_currentCard = nullptr;
    m_nextCard = nullptr;
    m_progressBar = nullptr;
    m_pathTiles.clear();
    m_progressTiles.clear();

    auto *content = new SheetColumn;
    QVBoxLayout *layout = column(content, 20, QMargins(0, 60, 0, 32));
    layout->addWidget(buildStreakHeader());
    if (current) {
        auto *holder = new QWidget;
        column(holder, 0, QMargins(kSideMargin, 0, kSideMargin, 0))->addWidget(buildCurrentCard(*current));
        layout->addWidget(holder);
        const QColor glow = current->glowColor();
        content->addCaster(m_currentCard, 18, shadow(withOpacity(glow, 0.35), 28, 8));
        // A shadow follows what the tile covers: its faint base everywhere, its blobs more strongly.
        if (auto *tile = m_currentCard->findChild<MacAuraGlowBox *>())
            content->addCaster(tile, tile->side() * 0.22,
                               shadow(withOpacity(glow, 0.5 * (tile->hasBlobs() ? 0.45 : 0.22)), 20));
    }
    if (next) {
        auto *holder = new QWidget;
        column(holder, 0, QMargins(kSideMargin, 0, kSideMargin, 0))->addWidget(buildNextCard(current, *next));
        layout->addWidget(holder);
    }
    layout->addWidget(buildPathSection());
    layout->addStretch(1);

    // The streak can move while the user reads down the ladder: the new column keeps the place.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    m_scroll->setWidget(content);
    content->setAutoFillBackground(false);
    content->adjustSize();
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

QWidget *MacAuraInfoSheet::buildStreakHeader()
{
    auto *header = new QWidget;
    QVBoxLayout *layout = column(header, 2);
    QHBoxLayout *top = row(8);
    top->addStretch(1);
    addFire(top, 50);
    auto *number = new TabularLabel(appFont("Outfit-Bold", 56), Qt::white);
    number->setObjectName(QStringLiteral("streakNumber"));
    number->setText(QString::number(m_streak));
    top->addWidget(number, 0, Qt::AlignVCenter);
    top->addStretch(1);
    layout->addLayout(top);
    auto *caption
        = new PlainLabel(tamsoCountText(QStringLiteral("day streak"), QStringLiteral("days streak"), m_streak),
                         appFont("Outfit-Medium", 15), white(0.55));
    caption->setObjectName(QStringLiteral("streakCaption"));
    layout->addWidget(caption);
    return header;
}

QWidget *MacAuraInfoSheet::buildCurrentCard(const AuraLevel &current)
{
    const QColor glow = current.glowColor();
    auto *card = new CurrentAuraCard(glow);
    m_currentCard = card;
    QVBoxLayout *layout = column(card, 14, QMargins(18, 16, 18, 18));

    QHBoxLayout *header = row(6);
    header->addWidget(new SymbolView(QStringLiteral("sparkles"), 10, Qt::white), 0, Qt::AlignVCenter);
    header->addWidget(label(tamsoText(QStringLiteral("current aura")), trackedFont("Outfit-SemiBold", 10), Qt::white));
    header->addStretch(1);
    addFire(header, 14);
    auto *days
        = label(tamsoCountText(QStringLiteral("%lld day"), QStringLiteral("%lld days"), current.dayRequirement()),
                appFont("Outfit-Medium", 12), white(0.5));
    days->setObjectName(QStringLiteral("currentDays"));
    header->addWidget(days);
    layout->addLayout(header);

    layout->addWidget(new Divider);

    QHBoxLayout *main = row(18);
    main->addWidget(new MacAuraGlowBox(current, 96, true), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(8);
    auto *name = label(lowered(current), appFont("InstrumentSerif-Regular", 30), Qt::white);
    name->setObjectName(QStringLiteral("currentName"));
    texts->addWidget(name);
    texts->addWidget(new BonusChip(AuraLevel::getDailyBonusForAura(current.dayRequirement()), 13, 11), 0,
                     Qt::AlignLeft);
    main->addLayout(texts);
    main->addStretch(1);
    layout->addLayout(main);
    return card;
}

QWidget *MacAuraInfoSheet::buildNextCard(const std::optional<AuraLevel> &current, const AuraLevel &next)
{
    const qint64 daysLeft = std::max<qint64>(0, next.dayRequirement() - m_streak);
    const QColor accent = current ? current->glowColor() : next.glowColor();
    auto *card = new NextAuraCard;
    m_nextCard = card;
    QVBoxLayout *layout = column(card, 16, QMargins(18, 16, 18, 18));

    QHBoxLayout *header = row(6);
    header->addWidget(label(tamsoText(QStringLiteral("next up")), trackedFont("Outfit-SemiBold", 10), white(0.4)));
    header->addStretch(1);
    addFire(header, 14);
    auto *counter = label(QString::number(m_streak) + QStringLiteral(" / ") + QString::number(next.dayRequirement()),
                          appFont("Outfit-Medium", 12), white(0.5));
    counter->setObjectName(QStringLiteral("nextCounter"));
    header->addWidget(counter);
    layout->addLayout(header);

    QHBoxLayout *middle = row(14);
    auto *tile = new MacAuraGlowBox(next, 68, false);
    tile->setOpacity(0.7);
    middle->addWidget(tile, 0, Qt::AlignBottom);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto *name = label(lowered(next), appFont("InstrumentSerif-Regular", 22), Qt::white);
    name->setObjectName(QStringLiteral("nextName"));
    texts->addWidget(name);
    texts->addWidget(new BonusChip(AuraLevel::getDailyBonusForAura(next.dayRequirement()), 12, 10), 0, Qt::AlignLeft);
    middle->addLayout(texts);
    middle->addSpacing(8);
    middle->addStretch(1);
    auto *toUnlock = new ShrinkingLabel(
        tamsoCountText(QStringLiteral("%lld day to unlock"), QStringLiteral("%lld days to unlock"), daysLeft),
        appFont("Outfit-Medium", 13), white(0.5));
    toUnlock->setObjectName(QStringLiteral("daysToUnlock"));
    toUnlock->setAccessibleName(toUnlock->text());
    middle->addWidget(toUnlock, 0, Qt::AlignBottom);
    layout->addLayout(middle);

    QHBoxLayout *progressRow = row(10);
    if (current) {
        auto *from = new MacAuraGlowBox(*current, 22, true);
        m_progressTiles.append(from);
        progressRow->addWidget(from);
    }
    auto *bar = new AuraProgressBar(progress(m_streak, next), accent);
    m_progressBar = bar;
    progressRow->addWidget(bar, 1, Qt::AlignVCenter);
    auto *to = new MacAuraGlowBox(next, 22, false);
    m_progressTiles.append(to);
    progressRow->addWidget(to);
    layout->addLayout(progressRow);
    return card;
}

QWidget *MacAuraInfoSheet::buildPathSection()
{
    auto *section = new QWidget;
    QVBoxLayout *layout = column(section, 18, QMargins(kSideMargin, 4, kSideMargin, 0));

    QHBoxLayout *header = row(8);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(label(tamsoText(QStringLiteral("aura path")), appFont("Outfit-Bold", 20), Qt::white));
    titles->addWidget(label(tamsoText(QStringLiteral("each stage unlocks more control.")),
                            appFont("Outfit-Regular", 12), white(0.45)));
    header->addLayout(titles);
    header->addStretch(1);
    auto *counter = new CapsuleLabel(QString::number(unlockedCount(m_streak)) + QStringLiteral(" / ")
                                         + QString::number(AuraLevel::allLevels().size()),
                                     appFont("Outfit-SemiBold", 14), white(0.6));
    counter->setObjectName(QStringLiteral("pathCounter"));
    counter->setAccessibleName(counter->text());
    header->addWidget(counter, 0, Qt::AlignVCenter);
    layout->addLayout(header);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(22);
    constexpr int columns = 3;
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    const QList<AuraLevel> &levels = AuraLevel::allLevels();
    for (int i = 0; i < levels.size(); ++i) {
        const AuraLevel &level = levels[i];
        const bool unlocked = m_streak >= level.dayRequirement();
        const qreal dim = unlocked ? 0.75 : 0.5;
        auto *cell = new QWidget;
        cell->setObjectName(QStringLiteral("auraCell-%1").arg(level.dayRequirement()));
        QVBoxLayout *cellLayout = column(cell, 5);
        auto *tile = new MacAuraGlowBox(level, 60, unlocked);
        m_pathTiles.append(tile);
        cellLayout->addWidget(tile, 0, Qt::AlignHCenter);
        cellLayout->addSpacing(3);
        cellLayout->addWidget(
            new PlainLabel(lowered(level), appFont("Outfit-SemiBold", 14), unlocked ? QColor(Qt::white) : white(0.5)));
        QFont daysFont = appFont("Outfit-Medium", 10);
        daysFont.setUnderline(unlocked);
        auto *days = new PlainLabel(
            tamsoCountText(QStringLiteral("%lld day"), QStringLiteral("%lld days"), level.dayRequirement()), daysFont,
            white(dim));
        days->setObjectName(QStringLiteral("cellDays"));
        cellLayout->addWidget(days);
        const bool lump = level.dayRequirement() == 500 || level.dayRequirement() == 1000;
        auto *reward = new PlainLabel(rewardText(level),
                                      lump ? appFont("Outfit-Regular", 9) : appFont("Outfit-SemiBold", 9), white(dim));
        reward->setObjectName(QStringLiteral("cellReward"));
        cellLayout->addWidget(reward);
        grid->addWidget(cell, i / columns, i % columns);
    }
    layout->addLayout(grid);
    return section;
}
