#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/GlassSimple.h"
#include "TamsoMac/Components/LiquidGlassControlBlock.h"
#include "TamsoMac/Components/MainGlassCardMac.h"
#include "TestEnvironment.h"

namespace {

// A plain backdrop of one colour on which the glass pieces are placed by hand.
class Backdrop final : public QWidget
{
public:
    explicit Backdrop(const QColor &color)
        : m_color(color)
    {
        resize(300, 300);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_color);
    }

private:
    QColor m_color;
};

// A block of solid colour that fills whatever room it gets.
class Solid final : public QWidget
{
public:
    Solid(const QColor &color, QSize size)
        : m_color(color)
        , m_size(size)
    {
    }
    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_color);
    }

private:
    QColor m_color;
    QSize m_size;
};

// A block of colour that counts its paints.
class Counting final : public QWidget
{
public:
    explicit Counting(QSize size)
        : m_size(size)
    {
    }
    QSize sizeHint() const override { return m_size; }
    int paints() const { return m_paints; }
    void setColor(const QColor &color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++m_paints;
        QPainter painter(this);
        painter.fillRect(rect(), m_color);
    }

private:
    QSize m_size;
    QColor m_color = Qt::green;
    int m_paints = 0;
};

QImage grabbed(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

const QColor kGrey(120, 120, 120);

} // namespace

class GlassCardsTest : public TamsoTest
{
};

TEST_F(GlassCardsTest, DropShadowOnlyWhereItsOpacityAsks)
{
    // The panel covers (100, 60)-(200, 140). 24 points below it the rim's glow has faded out but the
    // wide shadow (offset 12, radius 24) still reaches.
    const QPoint below(150, 140 + 24);
    const QPoint beside(100 - 30, 100);
    struct Case
    {
        const char *name;
        qreal dropShadowOpacity;
        bool darkerBelow;
    };
    const Case cases[] = {
        { "no shadow leaves the backdrop untouched", 0.0, false },
        { "a shadow darkens the backdrop below", 0.25, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Backdrop backdrop(kGrey);
        auto *glass = new GlassSimple(18, Qt::white, 0.1, 0.85, 0.28, c.dropShadowOpacity, 1.0, nullptr, &backdrop);
        glass->setGeometry(100, 60, 100, 80);
        const QImage image = grabbed(backdrop);
        EXPECT_EQ(image.pixelColor(beside), kGrey);
        EXPECT_EQ(image.pixelColor(10, 10), kGrey);
        if (c.darkerBelow)
            EXPECT_LT(image.pixelColor(below).value(), kGrey.value() - 2);
        else
            EXPECT_EQ(image.pixelColor(below), kGrey);
        // The glass itself shows: its middle differs from the bare backdrop.
        EXPECT_NE(image.pixelColor(150, 100), kGrey);
    }
}

TEST_F(GlassCardsTest, AGlassPanelCanLeaveItsShadowsToTheWidgetBeneath)
{
    // A panel on other glass has no effect of its own; what lies beneath paints its shadows.
    const QPoint below(150, 140 + 24);
    Backdrop backdrop(kGrey);
    auto *glass = new GlassSimple(18, Qt::white, 0.1, 0.85, 0.28, 0.25, 1.0, nullptr, &backdrop);
    glass->setGeometry(100, 60, 100, 80);
    glass->setDrawsOwnShadows(false);
    EXPECT_FALSE(glass->drawsOwnShadows());
    EXPECT_EQ(grabbed(backdrop).pixelColor(below), kGrey);

    QImage beneath(backdrop.size(), QImage::Format_RGB32);
    beneath.fill(kGrey);
    {
        QPainter painter(&beneath);
        glass->paintShadows(&painter, QRectF(glass->geometry()));
    }
    EXPECT_LT(beneath.pixelColor(below).value(), kGrey.value() - 2);
}

TEST_F(GlassCardsTest, OnlyTheMainCardCutsItsContentAtTheCorners)
{
    struct Case
    {
        const char *name;
        bool mainCard;
    };
    const Case cases[] = {
        { "the main card cuts the corners off its content", true },
        { "the glass panel leaves its content whole", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Backdrop backdrop(Qt::blue);
        auto *content = new Solid(Qt::red, QSize(120, 80));
        QWidget *card = c.mainCard
            ? static_cast<QWidget *>(new MainGlassCardMac(24, Qt::white, 0.1, content, &backdrop))
            : static_cast<QWidget *>(new GlassSimple(24, Qt::white, 0.1, 0.85, 0.28, 0.0, 1.0, content, &backdrop));
        card->setGeometry(60, 60, 120, 80);
        const QImage image = grabbed(backdrop);
        const QColor corner = image.pixelColor(61, 61);
        const QColor middle = image.pixelColor(120, 100);
        EXPECT_GT(middle.red(), 200);
        EXPECT_LT(middle.blue(), 60);
        if (c.mainCard) {
            EXPECT_LT(corner.red(), 60);
            EXPECT_GT(corner.blue(), 160);
        } else {
            EXPECT_EQ(corner, QColor(Qt::red));
        }
    }
}

TEST_F(GlassCardsTest, AMainCardIsDrawnAgainOnlyWhenSomethingOnItChanges)
{
    Backdrop backdrop(Qt::blue);
    auto *content = new Counting(QSize(120, 80));
    auto *card = new MainGlassCardMac(24, Qt::white, 0.1, content, &backdrop);
    card->setGeometry(60, 60, 120, 80);
    backdrop.show();
    const QImage first = grabbed(backdrop);
    const int drawn = content->paints();
    EXPECT_GE(drawn, 1);

    // What lies beneath is painted again (an animated background's frame): the card is not.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(grabbed(backdrop), first);
    EXPECT_EQ(content->paints(), drawn);

    // Something on the card changes: it is drawn again, and shows the change.
    content->setColor(Qt::red);
    const QImage changed = grabbed(backdrop);
    EXPECT_GT(content->paints(), drawn);
    EXPECT_GT(changed.pixelColor(120, 100).red(), 200);

    // Hidden, it keeps no picture; shown again, it is drawn anew.
    backdrop.hide();
    content->setColor(Qt::yellow);
    backdrop.show();
    EXPECT_GT(grabbed(backdrop).pixelColor(120, 100).green(), 200);
}

TEST_F(GlassCardsTest, MainCardWithoutContentTakesNoRoom)
{
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *empty = new MainGlassCardMac(20, Qt::white, 0.1);
    layout->addWidget(empty);
    EXPECT_TRUE(empty->isHidden());

    auto *card = new MainGlassCardMac(20, Qt::white, 0.1, new Solid(Qt::red, QSize(90, 40)));
    layout->addWidget(card);
    EXPECT_EQ(card->sizeHint(), QSize(90, 40));
    auto *nothing = new MainGlassCardMac(20, Qt::white, 0.1, new Solid(Qt::red, QSize(0, 0)));
    EXPECT_EQ(nothing->sizeHint(), QSize(0, 0));
    delete nothing;
}

TEST_F(GlassCardsTest, ControlBlockIsSquareWhateverItsSymbol)
{
    struct Case
    {
        const char *name;
        qreal iconSize;
        qreal size;
    };
    const Case cases[] = {
        { "a small symbol on a large tile", 12, 56 },
        { "a symbol larger than its tile", 80, 40 },
        { "no symbol at all", 0, 44 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Backdrop backdrop(Qt::black);
        auto *block = new LiquidGlassControlBlock(
            QStringLiteral("flame.fill"), c.iconSize, c.size, 14, QColor(255, 120, 0), &backdrop);
        block->move(100, 100);
        block->adjustSize();
        EXPECT_EQ(block->size(), QSize(int(c.size), int(c.size)));
        const QImage image = grabbed(backdrop);
        // The tile lifts the black backdrop; its glow spreads a little beyond.
        EXPECT_GT(image.pixelColor(100 + int(c.size) / 2, 102).value(), 20);
        EXPECT_GT(image.pixelColor(100 + int(c.size) / 2, 100 + int(c.size) + 3).value(), 0);
    }
}

TEST_F(GlassCardsTest, ContinuousCornersStayInsideTheRectangle)
{
    struct Case
    {
        const char *name;
        QRectF rect;
        qreal radius;
    };
    const Case cases[] = {
        { "a card corner eases into its sides", QRectF(0, 0, 200, 100), 20 },
        { "a radius too large for the height gives a capsule", QRectF(0, 0, 200, 40), 36 },
        { "no radius gives the plain rectangle", QRectF(10, 10, 50, 50), 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QPainterPath path = GlassPainting::continuousRoundedRect(c.rect, c.radius);
        EXPECT_TRUE(c.rect.adjusted(-0.01, -0.01, 0.01, 0.01).contains(path.boundingRect()));
        EXPECT_TRUE(path.contains(c.rect.center()));
        EXPECT_EQ(path.contains(c.rect.topLeft() + QPointF(0.5, 0.5)), c.radius == 0);
        // The middle of each side is on the outline, not cut in.
        EXPECT_TRUE(path.contains(QPointF(c.rect.center().x(), c.rect.top() + 0.5)));
        EXPECT_TRUE(path.contains(QPointF(c.rect.left() + 0.5, c.rect.center().y())));
    }
}

TEST_F(GlassCardsTest, ShadowsOfWideShapesComeFromTheirOwnCacheEntries)
{
    // The focus pill spans a whole page: shapes far wider than 335 points are drawn on every paint.
    // Each must find its own cached blur, drawn where the uncached one would be.
    GlassPainting::Shadow shadow;
    shadow.color = GlassPainting::black(0.4);
    shadow.radius = 8;
    shadow.offset = QPointF(0, 2);
    for (const qreal width : {336.0, 728.0, 1400.0, 2900.0}) {
        SCOPED_TRACE(width);
        const QPainterPath pill = GlassPainting::continuousRoundedRect(QRectF(20, 20, width, 52), 22);
        const QSize canvas(int(width) + 60, 100);
        QImage cached(canvas, QImage::Format_ARGB32_Premultiplied);
        cached.fill(Qt::transparent);
        {
            QPainter painter(&cached);
            GlassPainting::drawShadow(&painter, pill, shadow);
            GlassPainting::drawShadow(&painter, pill, shadow);
        }
        QPointF origin;
        const QImage blur = GlassPainting::blurredShape(pill, shadow, 1.0, &origin);
        QImage fresh(canvas, QImage::Format_ARGB32_Premultiplied);
        fresh.fill(Qt::transparent);
        {
            QPainter painter(&fresh);
            painter.drawImage(origin, blur);
            painter.drawImage(origin, blur);
        }
        EXPECT_EQ(cached, fresh);
    }
}

TEST_F(GlassCardsTest, ControlBlockInsideACardKeepsItsSymbolInItsTile)
{
    // Both draw through effects of their own, one inside the other.
    Backdrop backdrop(Qt::black);
    auto *content = new Solid(Qt::transparent, QSize(200, 80));
    auto *block = new LiquidGlassControlBlock(QStringLiteral("lock.fill"), 18, 40, 12, Qt::white, content);
    block->move(16, 16);
    auto *card = new MainGlassCardMac(20, Qt::white, 0.05, content, &backdrop);
    card->setGeometry(40, 40, 200, 80);
    const QImage image = grabbed(backdrop);
    const auto brightest = [&image](QPoint centre) {
        int value = 0;
        for (int dx = -3; dx <= 3; ++dx) {
            for (int dy = -3; dy <= 3; ++dy)
                value = std::max(value, image.pixelColor(centre + QPoint(dx, dy)).value());
        }
        return value;
    };
    const QPoint tileCentre(40 + 16 + 20, 40 + 16 + 20);
    EXPECT_GT(brightest(tileCentre), 200) << "the symbol lies in the middle of its tile";
    EXPECT_LT(brightest(tileCentre + QPoint(20, 20)), 150) << "and nowhere beside it";
}
