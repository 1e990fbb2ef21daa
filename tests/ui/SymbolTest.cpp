#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTextStream>

#include "TamsoMac/Helpers/Symbol.h"
#include "TestEnvironment.h"

namespace {

// The symbol names the screens use, one a line, kept beside the tests.
QStringList namesTheScreensUse()
{
    QFile file(QStringLiteral(TAMSO_SOURCE_DIR "/tests/ui/symbol-names.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList names;
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#'))
            names.append(line);
    }
    return names;
}

int coveredPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                ++count;
        }
    }
    return count;
}

} // namespace

class SymbolTest : public TamsoTest
{
};

TEST_F(SymbolTest, EveryNameTheScreensUseHasADrawing)
{
    const QStringList names = namesTheScreensUse();
    ASSERT_GE(names.size(), 80);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const auto path = Symbol::filePath(name);
        ASSERT_TRUE(path.has_value());
        EXPECT_TRUE(QFileInfo(*path).isFile());
        const QImage image = Symbol::image(name, 32, Qt::white);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(32, 32));
        // Something is drawn, and not a filled square.
        const int covered = coveredPixels(image);
        EXPECT_GT(covered, 20);
        EXPECT_LT(covered, 32 * 32);
        EXPECT_FALSE(Symbol::icon(name, Qt::white).isNull());
    }
    // The table holds no name the screens never ask for.
    const QSet<QString> used(names.cbegin(), names.cend());
    for (const QString &name : Symbol::names())
        EXPECT_TRUE(used.contains(name)) << name.toStdString();
}

TEST_F(SymbolTest, DrawsInTheColourAndSizeAsked)
{
    const QColor tint = QColor::fromRgbF(0.62f, 0.812f, 0.729f);
    struct Case
    {
        const char *name;
        qreal side;
        qreal ratio;
        QSize pixels;
    };
    const Case cases[] = {
        { "a small badge stays small", 9, 1.0, QSize(9, 9) },
        { "a large mode symbol", 40, 1.0, QSize(40, 40) },
        { "a high-density screen doubles the pixels", 14, 2.0, QSize(28, 28) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = Symbol::image(QStringLiteral("lock.fill"), c.side, tint, c.ratio);
        ASSERT_EQ(image.size(), c.pixels);
        EXPECT_DOUBLE_EQ(image.devicePixelRatio(), c.ratio);
        // Every drawn pixel is the tint, only its coverage varies.
        bool sawOpaque = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() < 255)
                    continue;
                sawOpaque = true;
                EXPECT_EQ(pixel.rgb(), tint.rgb());
            }
        }
        EXPECT_TRUE(sawOpaque);
    }
}

TEST_F(SymbolTest, AnUnknownNameDrawsNothing)
{
    const QString name = QStringLiteral("no.such.symbol");
    EXPECT_FALSE(Symbol::filePath(name).has_value());
    EXPECT_TRUE(Symbol::image(name, 20, Qt::white).isNull());
    EXPECT_TRUE(Symbol::icon(name, Qt::white).isNull());

    QImage canvas(20, 20, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    Symbol::paint(&painter, QRectF(0, 0, 20, 20), name, Qt::white);
    painter.end();
    EXPECT_EQ(coveredPixels(canvas), 0);
}

TEST_F(SymbolTest, PaintsCentredWithAGradient)
{
    // A symbol in a wide rectangle takes a centred square; a gradient runs across that square.
    QImage canvas(60, 20, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    QLinearGradient gradient(QPointF(20, 0), QPointF(40, 20));
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, Qt::blue);
    Symbol::paint(&painter, QRectF(0, 0, 60, 20), QStringLiteral("square.grid.2x2.fill"), QBrush(gradient));
    painter.end();
    for (int y = 0; y < 20; ++y) {
        EXPECT_EQ(qAlpha(canvas.pixel(5, y)), 0);
        EXPECT_EQ(qAlpha(canvas.pixel(55, y)), 0);
    }
    const QColor topLeft = canvas.pixelColor(22, 2);
    const QColor bottomRight = canvas.pixelColor(37, 17);
    ASSERT_EQ(topLeft.alpha(), 255);
    ASSERT_EQ(bottomRight.alpha(), 255);
    EXPECT_GT(topLeft.red(), topLeft.blue());
    EXPECT_GT(bottomRight.blue(), bottomRight.red());
}
