#include "TamsoMac/Views/Onboarding/MacHowItWorksScene.h"

#include <QPainter>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Views/Onboarding/MacIntroPillButton.h"

using Curve = AnimatedValue::Curve;
using GlassPainting::white;
using GlassPainting::withOpacity;

namespace {

constexpr qreal kSidePadding = 40;
constexpr qreal kTitleBottom = 28;
constexpr qreal kLineSpacing = 10;
constexpr qreal kCardsTop = 36;
constexpr qreal kCardsSpacing = 12;
constexpr qreal kCardPadX = 14;
constexpr qreal kCardPadY = 18;
constexpr qreal kCardSpacing = 10;
constexpr qreal kCardRadius = 16;
constexpr qreal kDisc = 48;
constexpr qreal kGlyph = 20;
constexpr double kLineAnimation = 0.4;

const QString kStrongFace = QStringLiteral("Outfit-SemiBold");
const QString kPlainFace = QStringLiteral("Outfit-Medium");

} // namespace

MacHowItWorksScene::MacHowItWorksScene(Action onContinue, QWidget *parent)
    : MacIntroSceneWidget(parent)
    , m_continue(MacIntroPillButton::forKey(QStringLiteral("got it"), this))
    , m_title({{appFont(QStringLiteral("InstrumentSerif-Regular"), 30), tamsoText(QStringLiteral("how tamso "))},
               {appFont(QStringLiteral("InstrumentSerif-Italic"), 30), tamsoText(QStringLiteral("works."))}})
    , m_cardsLabel(
          {{appFont(QStringLiteral("Outfit-SemiBold"), 12), tamsoText(QStringLiteral("spend them on:")).toUpper()}},
          Qt::AlignHCenter, 1)
{
    setObjectName(QStringLiteral("MacHowItWorksScene"));
    for (const QString &key : loopLines()) {
        m_linesPlain.push_back(TextBlock::plain(tamsoText(key), appFont(kPlainFace, 17)));
        m_linesStrong.push_back(TextBlock::plain(tamsoText(key), appFont(kStrongFace, 17)));
    }
    const auto card = [](const char *icon, const QString &titleKey, const QString &subtitleKey) {
        Card c;
        c.icon = QString::fromLatin1(icon);
        c.title = TextBlock::plain(tamsoText(titleKey), appFont(QStringLiteral("Outfit-SemiBold"), 15));
        c.subtitle = TextBlock::plain(tamsoText(subtitleKey), appFont(QStringLiteral("Outfit-Regular"), 12));
        return c;
    };
    m_cards[0] = card("pause.fill", QStringLiteral("pause a block"), QStringLiteral("buy a short break mid-session."));
    m_cards[1] = card("trophy.fill", QStringLiteral("challenges"),
                      QStringLiteral("bet tokens with friends \u2014 winner takes the pot."));
    m_continue->bindOpacity(&m_ctaOpacity);
    setBottomButton(m_continue, std::move(onContinue));
}

const QStringList &MacHowItWorksScene::loopLines()
{
    // The second line starts with a minus sign, not a hyphen.
    static const QStringList keys
        = {QStringLiteral("1,440 tokens credited every day."),
           QStringLiteral("\u22121 token for every minute on social."), QStringLiteral("your balance stays yours.")};
    return keys;
}

MacHowItWorksScene::LineStyle MacHowItWorksScene::lineStyle(int index, int visibleLines)
{
    if (index >= visibleLines)
        return {kPlainFace, 0.55, 0, lineRise};
    if (index + 1 == visibleLines)
        return {kStrongFace, 0.92, 1, 0};
    return {kPlainFace, 0.55, 1, 0};
}

QRectF MacHowItWorksScene::lineRect(int index) const
{
    return index >= 0 && index < int(m_lineRects.size()) ? m_lineRects[std::size_t(index)] : QRectF();
}

QRectF MacHowItWorksScene::cardRect(int index) const
{
    return index >= 0 && index < int(m_cards.size()) ? m_cards[std::size_t(index)].rect : QRectF();
}

QRectF MacHowItWorksScene::cardContentRect(int index) const
{
    if (index < 0 || index >= int(m_cards.size()))
        return {};
    const Card &card = m_cards[std::size_t(index)];
    return QRectF(card.rect.left() + kCardPadX, card.rect.top() + kCardPadY, card.rect.width() - 2 * kCardPadX,
                  card.contentHeight);
}

void MacHowItWorksScene::runEntrance()
{
    animate(m_titleOpacity, 1, 0.5, Curve::easeOut);
    for (int k = 1; k <= int(loopLines().size()); ++k)
        after(0.5 + (k - 1), [this, k] { setVisibleLines(k); });
    animate(m_cardsOpacity, 1, 0.6, Curve::easeOut, 3.2);
    animate(m_ctaOpacity, 1, 0.5, Curve::easeOut, 3.7);
}

void MacHowItWorksScene::setVisibleLines(int count)
{
    m_visibleLines = count;
    // The new line fades in and rises while the emphasis passes to it from the one before.
    for (int i = 0; i < int(m_lineShown.size()); ++i) {
        const LineStyle style = lineStyle(i, count);
        auto &shown = m_lineShown[std::size_t(i)];
        auto &emphasis = m_lineEmphasis[std::size_t(i)];
        if (shown.target() != style.opacity)
            animate(shown, style.opacity, kLineAnimation, Curve::easeOut);
        const double strong = style.font == kStrongFace ? 1 : 0;
        if (emphasis.target() != strong)
            animate(emphasis, strong, kLineAnimation, Curve::easeOut);
    }
}

void MacHowItWorksScene::relayout()
{
    const qreal w = width();
    const qreal column = std::max<qreal>(1, w - 2 * kSidePadding);
    const QSizeF title = m_title.layout(column);
    for (std::size_t i = 0; i < m_linesPlain.size(); ++i) {
        m_linesPlain[i].layout(column);
        m_linesStrong[i].layout(column);
    }
    const qreal cardsWidth = std::min(cardsMaxWidth, column);
    const QSizeF label = m_cardsLabel.layout(cardsWidth);
    const qreal cardWidth = (cardsWidth - kCardsSpacing) / 2;
    qreal rowHeight = 0;
    std::array<qreal, 2> cardHeights {};
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        Card &card = m_cards[i];
        const qreal inner = cardWidth - 2 * kCardPadX;
        const QSizeF titleSize = card.title.layout(inner);
        const QSizeF subtitleSize = card.subtitle.layout(inner);
        card.contentHeight = kDisc + kCardSpacing + titleSize.height() + kCardSpacing + subtitleSize.height();
        cardHeights[i] = std::max(cardMinHeight, 2 * kCardPadY + card.contentHeight);
        rowHeight = std::max(rowHeight, cardHeights[i]);
    }

    qreal linesHeight = 0;
    for (const TextBlock &line : m_linesStrong)
        linesHeight += line.size().height();
    linesHeight += kLineSpacing * qreal(m_linesStrong.size() - 1);
    const qreal content
        = title.height() + kTitleBottom + linesHeight + kCardsTop + label.height() + kCardsSpacing + rowHeight;

    const qreal buttonTop = placeBottomButton();

    qreal y = centredTop(buttonTop, content);
    m_titleAt = QPointF((w - title.width()) / 2, y);
    y += title.height() + kTitleBottom;
    for (std::size_t i = 0; i < m_linesStrong.size(); ++i) {
        // Hidden lines keep their place, so nothing moves when they appear.
        const qreal lineHeight = m_linesStrong[i].size().height();
        m_lineRects[i] = QRectF(kSidePadding, y, column, lineHeight);
        y += lineHeight + kLineSpacing;
    }
    y += kCardsTop - kLineSpacing;
    m_cardsLabelAt = QPointF((w - label.width()) / 2, y);
    y += label.height() + kCardsSpacing;
    const qreal left = (w - cardsWidth) / 2;
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        // Each card is as tall as its own texts need (never under its minimum), its content from the
        // top; the row centres the two on one line.
        m_cards[i].rect = QRectF(left + qreal(i) * (cardWidth + kCardsSpacing), y + (rowHeight - cardHeights[i]) / 2,
                                 cardWidth, cardHeights[i]);
    }
}

void MacHowItWorksScene::paintCard(QPainter &painter, const Card &card) const
{
    const QColor &brand = AppColors::brandPrimary();
    const QPainterPath shape
        = GlassPainting::continuousRoundedRect(card.rect.adjusted(0.5, 0.5, -0.5, -0.5), kCardRadius);
    painter.fillPath(shape, GlassPainting::black(0.25));
    painter.setPen(QPen(white(0.1), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);

    qreal y = card.rect.top() + kCardPadY;
    const QRectF disc(card.rect.center().x() - kDisc / 2, y, kDisc, kDisc);
    QPainterPath round;
    round.addEllipse(disc);
    GlassPainting::drawShadow(&painter, round, {withOpacity(brand, 0.35), 10, QPointF(0, 0)});
    painter.fillPath(round, withOpacity(brand, 0.16));
    painter.setPen(QPen(withOpacity(brand, 0.35), 1));
    painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    const QRectF glyph(disc.center().x() - kGlyph / 2, disc.center().y() - kGlyph / 2, kGlyph, kGlyph);
    QLinearGradient fill(glyph.topLeft(), glyph.bottomLeft());
    fill.setColorAt(0, brand);
    fill.setColorAt(1, Qt::white);
    Symbol::paint(&painter, glyph, card.icon, QBrush(fill));
    y += kDisc + kCardSpacing;

    card.title.draw(&painter, QPointF(card.rect.center().x() - card.title.size().width() / 2, y), QColor(Qt::white));
    y += card.title.size().height() + kCardSpacing;
    card.subtitle.draw(&painter, QPointF(card.rect.center().x() - card.subtitle.size().width() / 2, y), white(0.55));
}

void MacHowItWorksScene::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (const qreal opacity = titleOpacity(); opacity > 0) {
        painter.setOpacity(opacity);
        m_title.draw(&painter, m_titleAt, QColor(Qt::white));
    }

    const double moment = now();
    for (std::size_t i = 0; i < m_linesStrong.size(); ++i) {
        const qreal shown = std::clamp(m_lineShown[i].value(moment), 0.0, 1.0);
        if (shown <= 0)
            continue;
        const qreal strong = std::clamp(m_lineEmphasis[i].value(moment), 0.0, 1.0);
        const qreal y = m_lineRects[i].top() + lineRise * (1 - shown);
        // The emphasis passes by cross-fading the two faces of the line.
        const auto drawFace = [&](const TextBlock &face, qreal weight, qreal colorOpacity) {
            if (weight <= 0)
                return;
            painter.setOpacity(shown * weight);
            face.draw(&painter, QPointF((width() - face.size().width()) / 2, y), white(colorOpacity));
        };
        drawFace(m_linesPlain[i], 1 - strong, 0.55);
        drawFace(m_linesStrong[i], strong, 0.92);
    }

    if (const qreal opacity = cardsOpacity(); opacity > 0) {
        painter.setOpacity(opacity);
        m_cardsLabel.draw(&painter, m_cardsLabelAt, white(0.5));
        for (const Card &card : m_cards)
            paintCard(painter, card);
    }
}

QRect MacHowItWorksScene::animatedArea(const AnimatedValue *value) const
{
    if (value == &m_titleOpacity)
        return around(QRectF(m_titleAt, m_title.size()), 1);
    for (std::size_t i = 0; i < m_lineRects.size(); ++i) {
        if (value == &m_lineShown[i] || value == &m_lineEmphasis[i])
            return around(m_lineRects[i].adjusted(0, 0, 0, lineRise), 1);
    }
    if (value == &m_cardsOpacity) {
        // The label, the cards and the glow of their icons.
        return around(QRectF(m_cardsLabelAt, m_cardsLabel.size()) | m_cards[0].rect | m_cards[1].rect, 12);
    }
    if (value == &m_ctaOpacity)
        return m_continue->geometry();
    return rect();
}
