#include "TamsoMac/Views/Shield/ShieldOverlayView.h"

#include <QAbstractButton>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "TamsoMac/Components/FrameTicker.h"
#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/GlassSimple.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/SecondTicker.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Views/Shield/ShieldIconBlock.h"
#include "TamsoMac/Views/Shield/ShieldUnlockButton.h"
#include "platform/SharedInstances.h"

using GlassPainting::white;
using GlassPainting::withOpacity;

namespace {

constexpr int kCardWidth = 460;
// The entrance: the column rises this far into place.
constexpr qreal kRise = 30;
constexpr double kAppearSeconds = 0.6;
constexpr std::chrono::milliseconds kAppearFrameInterval {16};

// One line of text with a soft glow of a colour around its letters.
class GlowLabel final : public QWidget
{
public:
    GlowLabel(const QString &text, const QFont &font, const QColor &color, const QColor &glow, qreal glowRadius)
        : m_text(text)
        , m_font(font)
        , m_color(color)
        , m_glow(glow)
        , m_glowRadius(glowRadius)
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

    QString text() const { return m_text; }

    // How far the glow reaches beyond the letters; the widget is larger by that on every side.
    int reach() const { return int(std::ceil(m_glowRadius)); }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(m_font);
        return QSize(int(std::ceil(metrics.horizontalAdvance(m_text))) + 2 * reach(),
                     int(std::ceil(metrics.height())) + 2 * reach());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFontMetricsF metrics(m_font);
        const QPointF baseline((width() - metrics.horizontalAdvance(m_text)) / 2,
                               (height() - metrics.height()) / 2 + metrics.ascent());
        QPainterPath letters;
        letters.addText(baseline, m_font, m_text);
        GlassPainting::drawShadow(
            &painter, letters, {m_glow, m_glowRadius, QPointF(0, 0), 0, false, QPainter::CompositionMode_SourceOver});
        painter.setFont(m_font);
        painter.setPen(m_color);
        painter.drawText(baseline, m_text);
    }

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
    QColor m_glow;
    qreal m_glowRadius;
};

// The card's content. Pieces on it whose glow or shadow reaches past their edges (the unlock button,
// the timer panel) have it painted here, beneath them: an effect of their own would sit inside the
// card's, and Qt cannot draw an effect inside another one.
class CardBody final : public QWidget
{
public:
    using Paint = std::function<void(QPainter *painter, const QRectF &where)>;

    CardBody() { setAttribute(Qt::WA_TranslucentBackground); }

    void paintBeneath(QWidget *piece, Paint paint) { m_pieces.append({piece, std::move(paint)}); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        for (const Piece &piece : std::as_const(m_pieces)) {
            if (piece.widget && piece.widget->isVisibleTo(this))
                piece.paint(&painter, QRectF(piece.widget->mapTo(this, QPoint(0, 0)), QSizeF(piece.widget->size())));
        }
    }

private:
    struct Piece
    {
        QPointer<QWidget> widget;
        Paint paint;
    };
    QList<Piece> m_pieces;
};

// A row of widgets, centred vertically, with fixed spacing.
QWidget *row(std::initializer_list<QWidget *> items, int spacing, const QMargins &margins = {})
{
    auto *widget = new QWidget;
    widget->setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    for (QWidget *item : items)
        layout->addWidget(item, 0, Qt::AlignVCenter);
    return widget;
}

// A text (with an optional symbol before it) on a capsule; a button when it has an action.
class CapsuleButton final : public QAbstractButton
{
public:
    CapsuleButton(const QString &text, const QString &symbol, const QFont &font, const QColor &foreground,
                  const QColor &fill, QMarginsF padding, qreal symbolSide, qreal spacing)
        : m_symbol(symbol)
        , m_font(font)
        , m_foreground(foreground)
        , m_fill(fill)
        , m_padding(padding)
        , m_symbolSide(symbolSide)
        , m_spacing(spacing)
    {
        setText(text);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TranslucentBackground);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(m_font);
        const qreal symbol = m_symbol.isEmpty() ? 0 : m_symbolSide + m_spacing;
        const qreal width = m_padding.left() + symbol + metrics.horizontalAdvance(text()) + m_padding.right();
        const qreal height
            = m_padding.top() + std::max(metrics.height(), m_symbol.isEmpty() ? 0 : m_symbolSide) + m_padding.bottom();
        return QSize(int(std::ceil(width)), int(std::ceil(height)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area(rect());
        painter.fillPath(GlassPainting::capsule(area), isDown() ? withOpacity(m_fill, 2.0) : m_fill);
        const QFontMetricsF metrics(m_font);
        const qreal textWidth = metrics.horizontalAdvance(text());
        const qreal symbol = m_symbol.isEmpty() ? 0 : m_symbolSide + m_spacing;
        qreal x = area.center().x() - (symbol + textWidth) / 2;
        if (!m_symbol.isEmpty()) {
            Symbol::paint(&painter, QRectF(x, area.center().y() - m_symbolSide / 2, m_symbolSide, m_symbolSide),
                          m_symbol, m_foreground);
            x += symbol;
        }
        painter.setFont(m_font);
        painter.setPen(m_foreground);
        painter.drawText(QRectF(x, area.top(), textWidth + 1, area.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    QString m_symbol;
    QFont m_font;
    QColor m_foreground;
    QColor m_fill;
    QMarginsF m_padding;
    qreal m_symbolSide;
    qreal m_spacing;
};

// One step of an 8x8 ordered dither at a pixel: a threshold in (0, 1), centred in its slot.
double ditherThreshold(int x, int y)
{
    // clang-format off
    static constexpr int kBayer[8][8] = {
        { 0, 32, 8, 40, 2, 34, 10, 42 },
        { 48, 16, 56, 24, 50, 18, 58, 26 },
        { 12, 44, 4, 36, 14, 46, 6, 38 },
        { 60, 28, 52, 20, 62, 30, 54, 22 },
        { 3, 35, 11, 43, 1, 33, 9, 41 },
        { 51, 19, 59, 27, 49, 17, 57, 25 },
        { 15, 47, 7, 39, 13, 45, 5, 37 },
        { 63, 31, 55, 23, 61, 29, 53, 21 },
    };
    // clang-format on
    return (kBayer[y & 7][x & 7] + 0.5) / 64.0;
}

// The strength of a radial glow at a distance: its stops as (distance, opacity), linear between them
// and held beyond the ends.
double glowAt(double distance, std::initializer_list<std::pair<double, double>> stops)
{
    const std::pair<double, double> *previous = nullptr;
    for (const auto &stop : stops) {
        if (distance <= stop.first) {
            if (!previous)
                return stop.second;
            const double t = (distance - previous->first) / (stop.first - previous->first);
            return previous->second + t * (stop.second - previous->second);
        }
        previous = &stop;
    }
    return previous ? previous->second : 0.0;
}

// Room for a glass panel's shadows on every side. Equal above and below (and left and right), so the
// panel stays centred where the column is.
QMargins shadowRoom(const GlassPainting::GlassSimpleStyle &style)
{
    qreal horizontal = 0;
    qreal vertical = 0;
    for (const GlassPainting::Shadow &shadow : GlassPainting::shadowsOfGlassSimple(style)) {
        const QMarginsF extent = GlassPainting::shadowExtent(shadow);
        horizontal = std::max({horizontal, extent.left(), extent.right()});
        vertical = std::max({vertical, extent.top(), extent.bottom()});
    }
    const int h = int(std::ceil(horizontal));
    const int v = int(std::ceil(vertical));
    return QMargins(h, v, h, v);
}

} // namespace

ShieldOverlayView::ShieldOverlayView(const ShieldContent &content, Action onUnlock, Action onDismiss, QWidget *parent)
    : QWidget(parent)
    , m_model(content)
    , m_appearFrames(std::make_unique<FrameTicker>(this, kAppearFrameInterval))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_outerLayout = new QVBoxLayout(this);
    m_outerLayout->setContentsMargins(0, 0, 0, 0);
    m_appearFrames->setTick([this] { appearFrame(); });
    setContent(content, std::move(onUnlock), std::move(onDismiss));
}

ShieldOverlayView::~ShieldOverlayView() = default;

void ShieldOverlayView::setContent(const ShieldContent &content, Action onUnlock, Action onDismiss)
{
    if (m_column) {
        // The last shield's card leaves the view at once; it is deleted on the next turn, as this may
        // run from one of its own events.
        m_outerLayout->removeWidget(m_column);
        m_column->hide();
        m_column->setParent(nullptr);
        m_column->deleteLater();
        m_column = nullptr;
    }
    while (QLayoutItem *item = m_outerLayout->takeAt(0))
        delete item;
    m_model = ShieldCardModel(content);
    m_onUnlock = std::move(onUnlock);
    m_onDismiss = std::move(onDismiss);
    m_card = nullptr;
    m_iconBlock = nullptr;
    m_unlockButton = nullptr;
    m_footerButton = nullptr;
    m_appearFrames->setRunning(false);
    m_appearing = false;
    m_hasAppeared = false;

    m_outerLayout->setContentsMargins(0, 0, 0, 0);
    m_outerLayout->addStretch(1);
    m_column = new QWidget(this);
    m_column->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(m_column);
    column->setSpacing(20);
    column->addWidget(buildCard(), 0, Qt::AlignHCenter);
    // The card's effect draws its shadows outside the card, but a child cannot paint beyond its
    // parent: without room around the card the column cuts them off square at its edges.
    column->setContentsMargins(shadowRoom(m_card->style()));
    column->addWidget(buildFooter(), 0, Qt::AlignHCenter);
    m_outerLayout->addWidget(m_column, 0, Qt::AlignHCenter);
    m_outerLayout->addStretch(1);
    if (isVisible()) {
        // Shown at once: no entrance for a card that replaces one on screen.
        m_hasAppeared = true;
        setAppearProgress(1.0);
        m_iconBlock->settle();
    }
}

QWidget *ShieldOverlayView::buildCard()
{
    const ShieldContent &content = m_model.content();
    const QColor aura = content.auraColor;

    auto *body = new CardBody;
    auto *layout = new QVBoxLayout(body);
    // The icon block is larger than its rings by the pulse's reach; the margin and the first gap
    // give that back, so the rings sit where a 140-point block would.
    layout->setContentsMargins(40, 36 - ShieldIconBlock::overflow, 40, 36);
    layout->setSpacing(0);
    // Texts take the card's width and centre their lines; the other pieces keep their own width.
    auto add = [layout](QWidget *widget, int gapBefore) {
        if (layout->count() > 0)
            layout->addSpacing(gapBefore);
        if (qobject_cast<QLabel *>(widget))
            layout->addWidget(widget);
        else
            layout->addWidget(widget, 0, Qt::AlignHCenter);
    };

    m_iconBlock = new ShieldIconBlock(m_model);
    add(m_iconBlock, 0);

    // The glow spreads beyond the letters; the gaps around the wordmark give its reach back.
    auto *wordmark = new GlowLabel(ShieldCardModel::wordmark(), appFont(QStringLiteral("InstrumentSerif-Regular"), 32),
                                   Qt::white, withOpacity(aura, 0.4), 8);
    wordmark->setObjectName(QStringLiteral("shieldWordmark"));
    wordmark->setFixedSize(wordmark->sizeHint());
    const int glowReach = wordmark->reach();
    add(wordmark, 24 - ShieldIconBlock::overflow - glowReach);

    auto *title = new PlainLabel(m_model.title(), appFont(QStringLiteral("Outfit-SemiBold"), 20), Qt::white);
    title->setObjectName(QStringLiteral("shieldTitle"));
    title->setWordWrap(true);
    add(title, 24 - glowReach);

    const QColor modeColor = m_model.modeColor();
    auto *mode
        = new CapsuleButton(m_model.modeLabel(), m_model.modeSymbol(), appFont(QStringLiteral("Outfit-SemiBold"), 12),
                            modeColor, withOpacity(modeColor, 0.15), QMarginsF(12, 6, 12, 6), 12, 6);
    mode->setObjectName(QStringLiteral("shieldMode"));
    mode->setAttribute(Qt::WA_TransparentForMouseEvents);
    add(mode, 24);

    if (const auto remaining = m_model.remainingTime()) {
        auto *text = new PlainLabel(*remaining, appFont(QStringLiteral("JetBrainsMono-Bold"), 28), Qt::white);
        text->setObjectName(QStringLiteral("shieldRemaining"));
        // The time left counts down while the shield is up, from the running session's end date.
        new SecondTicker(text, [text] {
            if (!SharedInstances::exists<AppBlocker>())
                return;
            if (const std::optional<HardBlockSession> &session = AppBlocker::shared()->hardSession())
                text->setText(session->remainingFormatted());
        });
        auto *panelRow = row({new SymbolView(QStringLiteral("timer"), 24, aura), text}, 8, QMargins(24, 12, 24, 12));
        auto *panel = new GlassSimple(16, aura, 0.1, 0.85, 0.28, 0.08, 1.0, panelRow);
        panel->setObjectName(QStringLiteral("shieldRemainingPanel"));
        panel->setDrawsOwnShadows(false);
        body->paintBeneath(panel,
                           [panel](QPainter *painter, const QRectF &where) { panel->paintShadows(painter, where); });
        add(panel, 24);
    }

    if (m_model.showsUnlockSection()) {
        add(buildUnlockSection(), 24);
        auto *button = static_cast<ShieldUnlockButton *>(m_unlockButton);
        body->paintBeneath(button,
                           [button](QPainter *painter, const QRectF &where) { button->paintGlow(painter, where); });
    }

    auto *tagline = new PlainLabel(m_model.tagline(), appFont(QStringLiteral("Outfit-Regular"), 14), white(0.5));
    tagline->setObjectName(QStringLiteral("shieldTagline"));
    add(tagline, 24);

    m_card = new GlassSimple(36, aura, 0.08, 0.85, 0.28, 0.3, 0.35, body);
    m_card->setFixedWidth(kCardWidth);
    return m_card;
}

QWidget *ShieldOverlayView::buildUnlockSection()
{
    const ShieldContent &content = m_model.content();
    auto *section = new QWidget;
    section->setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto *button = new ShieldUnlockButton(m_model.unlockLabel(), m_model.priceLabel(), content.auraColor);
    button->setEnabled(m_model.isUnlockEnabled());
    connect(button, &QAbstractButton::clicked, this, [this] {
        if (m_onUnlock)
            m_onUnlock();
    });
    m_unlockButton = button;
    layout->addWidget(button, 0, Qt::AlignHCenter);

    const QFont small = appFont(QStringLiteral("Outfit-Regular"), 11);
    auto *balance = new PlainLabel(m_model.balanceLabel(), small, white(0.4));
    balance->setObjectName(QStringLiteral("shieldBalance"));
    layout->addWidget(
        row({new SymbolView(QStringLiteral("star.fill"), 10, withOpacity(AppColors::systemYellow(), 0.7)), balance}, 4),
        0, Qt::AlignHCenter);

    if (const auto opens = m_model.opensLabel()) {
        auto *label = new PlainLabel(*opens, small, withOpacity(content.auraColor, 0.8));
        label->setObjectName(QStringLiteral("shieldOpens"));
        layout->addWidget(label, 0, Qt::AlignHCenter);
    }
    if (const auto refusal = m_model.refusalLabel()) {
        auto *label = new PlainLabel(*refusal, small, withOpacity(AppColors::systemRed(), 0.6));
        label->setObjectName(QStringLiteral("shieldRefusal"));
        layout->addWidget(label, 0, Qt::AlignHCenter);
    }
    return section;
}

QWidget *ShieldOverlayView::buildFooter()
{
    if (m_model.footer() == ShieldCardModel::Footer::closingAutomatically) {
        auto *label = new PlainLabel(m_model.footerLabel(), appFont(QStringLiteral("Outfit-Regular"), 12), white(0.3));
        label->setObjectName(QStringLiteral("shieldFooter"));
        return label;
    }
    auto *button = new CapsuleButton(m_model.footerLabel(), {}, appFont(QStringLiteral("Outfit-Medium"), 13),
                                     white(0.4), white(0.05), QMarginsF(20, 8, 20, 8), 0, 0);
    button->setObjectName(QStringLiteral("shieldFooter"));
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QAbstractButton::clicked, this, [this] {
        if (m_onDismiss)
            m_onDismiss();
    });
    m_footerButton = button;
    return button;
}

void ShieldOverlayView::prepare()
{
    ensurePolished();
    if (layout())
        layout()->activate();
    backdrop();
}

const QImage &ShieldOverlayView::backdrop()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (m_backdrop.size() == pixels && m_backdrop.devicePixelRatio() == ratio)
        return m_backdrop;
    m_backdrop = keptBackdrop(size(), ratio, m_model.content().auraColor, m_model.backdropOpacity());
    return m_backdrop;
}

QImage ShieldOverlayView::keptBackdrop(const QSize &size, qreal ratio, const QColor &aura, qreal opacity)
{
    // A shield comes up on every blocked activation, always over the same screen in the same aura:
    // working the picture out again each time would hold every shield back by a hundred
    // milliseconds. The last few are kept, each a full screen's worth of pixels.
    struct Kept
    {
        QSize size;
        qreal ratio;
        QRgb aura;
        qreal opacity;
        QImage image;
    };
    static constexpr qsizetype kKept = 2;
    static QList<Kept> kept;
    const QRgb auraKey = aura.rgba();
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const Kept &entry = kept.at(i);
        if (entry.size == size && entry.ratio == ratio && entry.aura == auraKey && entry.opacity == opacity) {
            kept.move(i, 0);
            return kept.first().image;
        }
    }
    kept.prepend({size, ratio, auraKey, opacity, makeBackdrop(size, ratio, aura, opacity)});
    if (kept.size() > kKept)
        kept.removeLast();
    return kept.first().image;
}

QImage ShieldOverlayView::makeBackdrop(const QSize &size, qreal ratio, const QColor &aura, qreal opacity)
{
    const QSize pixels = size * ratio;
    // The glows fade over hundreds of pixels by only a few dozen levels of 8 bits: drawn in 8 bits
    // they fall into wide rings. They are worked out exactly and dithered down.
    QImage backdrop(pixels, QImage::Format_ARGB32_Premultiplied);
    backdrop.setDevicePixelRatio(ratio);
    const double auraRgb[3] = {aura.redF(), aura.greenF(), aura.blueF()};
    const QRectF area(QPointF(0, 0), QSizeF(size));
    const QPointF middle = area.center();
    const QPointF corner = area.bottomRight();
    for (int y = 0; y < pixels.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(backdrop.scanLine(y));
        const double py = (y + 0.5) / ratio;
        for (int x = 0; x < pixels.width(); ++x) {
            const double px = (x + 0.5) / ratio;
            // Black, then a glow around the middle (strongest inside 40 points, gone at 480) and a
            // weaker one from the bottom-right corner, each laid over what is below.
            double alpha = opacity;
            double rgb[3] = {0, 0, 0};
            for (const double glow :
                 {glowAt(std::hypot(px - middle.x(), py - middle.y()), {{40, 0.35}, {260, 0.1}, {480, 0}}),
                  glowAt(std::hypot(px - corner.x(), py - corner.y()), {{0, 0.18}, {600, 0}})}) {
                for (int c = 0; c < 3; ++c)
                    rgb[c] = auraRgb[c] * glow + rgb[c] * (1 - glow);
                alpha = glow + alpha * (1 - glow);
            }
            const double threshold = ditherThreshold(x, y);
            const auto level = [threshold](double value) {
                return quint32(std::clamp(std::floor(value * 255 + threshold), 0.0, 255.0));
            };
            // A premultiplied channel never exceeds its alpha, whatever the rounding did.
            const quint32 a = level(alpha);
            line[x] = (a << 24) | (std::min(a, level(rgb[0])) << 16) | (std::min(a, level(rgb[1])) << 8)
                | std::min(a, level(rgb[2]));
        }
    }
    return backdrop;
}

void ShieldOverlayView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The shield's own window is cleared before each frame: the backdrop goes in as it is, which
    // copies rather than blends a screenful of pixels. Over another widget it is laid on top.
    if (isWindow())
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), backdrop());
}

void ShieldOverlayView::showEvent(QShowEvent *)
{
    m_appearFrames->setShown(true);
    if (m_hasAppeared)
        return;
    m_hasAppeared = true;
    // The column rises into place while the window fades in, and the icon grows from half its size.
    // The column's own fade and the card's slight growth are left out: a widget cannot be scaled, and
    // an opacity effect over the card would hide the effects that draw its glass; the window's fade
    // carries the entrance.
    setAppearProgress(0.0);
    m_appearStart = FrameTicker::monotonicSeconds();
    m_appearing = true;
    m_appearFrames->setRunning(true);
}

void ShieldOverlayView::hideEvent(QHideEvent *)
{
    m_appearFrames->setShown(false);
    if (m_appearing) {
        m_appearFrames->setRunning(false);
        m_appearing = false;
        setAppearProgress(1.0);
        m_iconBlock->settle();
    }
}

void ShieldOverlayView::resizeEvent(QResizeEvent *)
{
    // A screen that changed its size moves the card: the icon's picture of what is beneath it is
    // taken again where it lands.
    if (hasSettled())
        m_iconBlock->settle();
}

void ShieldOverlayView::appearFrame()
{
    const double progress = std::clamp((FrameTicker::monotonicSeconds() - m_appearStart) / kAppearSeconds, 0.0, 1.0);
    if (progress < 1.0) {
        // A lightly damped spring: a small overshoot, then rest.
        QEasingCurve spring(QEasingCurve::OutBack);
        spring.setOvershoot(0.8);
        setAppearProgress(spring.valueForProgress(progress));
        return;
    }
    m_appearFrames->setRunning(false);
    m_appearing = false;
    setAppearProgress(1.0);
    m_iconBlock->settle();
}

void ShieldOverlayView::setAppearProgress(qreal progress)
{
    // The column is centred between two stretches: a top margin of twice the offset moves it down
    // by the offset.
    const int offset = int(std::lround(kRise * (1.0 - progress)));
    m_outerLayout->setContentsMargins(0, std::max(0, 2 * offset), 0, std::max(0, -2 * offset));
    m_iconBlock->setScale(0.5 + 0.5 * progress);
}
