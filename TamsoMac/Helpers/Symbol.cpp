#include "TamsoMac/Helpers/Symbol.h"

#include <QCache>
#include <QHash>
#include <QIconEngine>
#include <QList>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <memory>
#include <utility>

#include "TamsoMac/Helpers/Bundle.h"

using namespace Qt::StringLiterals;

namespace {

struct Entry
{
    QString name;
    QString file;
};

// Symbol name -> drawing in "Images/Symbols" (without ".svg"). Most are Bootstrap Icons under their
// own names; those starting with "tamso-" are drawn for the names that set has nothing close for.
const QList<Entry> &table()
{
    static const QList<Entry> entries = {
        { u"app.badge.checkmark"_s, u"tamso-app-badge-checkmark"_s },
        { u"apps.iphone"_s, u"tamso-apps-iphone"_s },
        { u"arrow.clockwise"_s, u"arrow-clockwise"_s },
        { u"arrow.down.circle"_s, u"arrow-down-circle"_s },
        { u"arrow.down.circle.fill"_s, u"arrow-down-circle-fill"_s },
        { u"arrow.down.left"_s, u"arrow-down-left"_s },
        { u"arrow.left.arrow.right"_s, u"arrow-left-right"_s },
        { u"arrow.right"_s, u"arrow-right"_s },
        { u"arrow.up.right"_s, u"arrow-up-right"_s },
        { u"arrow.uturn.backward"_s, u"arrow-return-left"_s },
        { u"bolt.fill"_s, u"lightning-fill"_s },
        { u"calendar"_s, u"calendar"_s },
        { u"chart.bar.doc.horizontal"_s, u"file-earmark-bar-graph"_s },
        { u"chart.line.uptrend.xyaxis"_s, u"graph-up-arrow"_s },
        { u"chart.xyaxis.line"_s, u"graph-up"_s },
        { u"checkmark"_s, u"check-lg"_s },
        { u"checkmark.circle.fill"_s, u"check-circle-fill"_s },
        { u"checkmark.seal.fill"_s, u"patch-check-fill"_s },
        { u"checkmark.shield.fill"_s, u"shield-fill-check"_s },
        { u"chevron.left"_s, u"chevron-left"_s },
        { u"chevron.right"_s, u"chevron-right"_s },
        { u"circle.circle.fill"_s, u"record-circle-fill"_s },
        { u"clock.arrow.circlepath"_s, u"clock-history"_s },
        { u"creditcard.fill"_s, u"credit-card-fill"_s },
        { u"crown.fill"_s, u"tamso-crown-fill"_s },
        { u"doc.on.doc"_s, u"files"_s },
        { u"doc.text.fill"_s, u"file-earmark-text-fill"_s },
        { u"envelope.fill"_s, u"envelope-fill"_s },
        { u"exclamationmark.triangle.fill"_s, u"exclamation-triangle-fill"_s },
        { u"eye"_s, u"eye"_s },
        { u"figure.wave"_s, u"tamso-figure-wave"_s },
        { u"flame"_s, u"tamso-flame"_s },
        { u"flame.fill"_s, u"fire"_s },
        { u"gearshape.fill"_s, u"gear-fill"_s },
        { u"gift"_s, u"gift"_s },
        { u"gift.fill"_s, u"gift-fill"_s },
        { u"globe"_s, u"globe"_s },
        { u"hand.raised"_s, u"tamso-hand-raised"_s },
        { u"hand.raised.fill"_s, u"tamso-hand-raised-fill"_s },
        { u"hand.tap.fill"_s, u"hand-index-thumb-fill"_s },
        { u"hand.thumbsup"_s, u"hand-thumbs-up"_s },
        { u"hourglass"_s, u"hourglass-split"_s },
        { u"house.fill"_s, u"house-fill"_s },
        { u"info.circle"_s, u"info-circle"_s },
        { u"info.circle.fill"_s, u"info-circle-fill"_s },
        { u"iphone"_s, u"phone"_s },
        { u"iphone.gen3"_s, u"phone"_s },
        { u"lock.fill"_s, u"lock-fill"_s },
        { u"lock.open.fill"_s, u"unlock-fill"_s },
        { u"lock.shield.fill"_s, u"shield-lock-fill"_s },
        { u"macbook"_s, u"laptop"_s },
        { u"macwindow"_s, u"window"_s },
        { u"magnifyingglass"_s, u"search"_s },
        { u"map.fill"_s, u"map-fill"_s },
        { u"menubar.rectangle"_s, u"tamso-menubar-rectangle"_s },
        { u"moon.zzz.fill"_s, u"tamso-moon-zzz-fill"_s },
        { u"paperplane.fill"_s, u"send-fill"_s },
        { u"pause.circle"_s, u"pause-circle"_s },
        { u"pause.fill"_s, u"pause-fill"_s },
        { u"person.2"_s, u"people"_s },
        { u"person.2.badge.plus"_s, u"tamso-person-2-badge-plus"_s },
        { u"person.2.fill"_s, u"people-fill"_s },
        { u"person.crop.circle.badge.plus"_s, u"tamso-person-crop-circle-badge-plus"_s },
        { u"person.crop.circle.badge.questionmark"_s, u"tamso-person-crop-circle-badge-questionmark"_s },
        { u"person.fill"_s, u"person-fill"_s },
        { u"plus"_s, u"plus-lg"_s },
        { u"power"_s, u"power"_s },
        { u"qrcode"_s, u"qr-code"_s },
        { u"safari"_s, u"compass"_s },
        { u"shield.lefthalf.filled"_s, u"shield-shaded"_s },
        { u"sparkles"_s, u"stars"_s },
        { u"square.and.arrow.down"_s, u"box-arrow-in-down"_s },
        { u"square.and.arrow.up"_s, u"box-arrow-up"_s },
        { u"square.and.pencil"_s, u"pencil-square"_s },
        { u"square.grid.2x2.fill"_s, u"grid-fill"_s },
        { u"star.fill"_s, u"star-fill"_s },
        { u"stop.circle"_s, u"stop-circle"_s },
        { u"timer"_s, u"stopwatch"_s },
        { u"trophy"_s, u"trophy"_s },
        { u"trophy.fill"_s, u"trophy-fill"_s },
        { u"wifi.exclamationmark"_s, u"tamso-wifi-exclamationmark"_s },
        { u"wifi.slash"_s, u"wifi-off"_s },
        { u"xmark"_s, u"x-lg"_s },
    };
    return entries;
}

const QHash<QString, QString> &fileByName()
{
    static const QHash<QString, QString> files = [] {
        QHash<QString, QString> result;
        for (const Entry &entry : table())
            result.insert(entry.name, entry.file);
        return result;
    }();
    return files;
}

// One parsed drawing per file, kept for the process: the screens draw the same few dozen symbols
// over and over.
QSvgRenderer *renderer(const QString &name)
{
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    const auto found = renderers.constFind(name);
    if (found != renderers.constEnd())
        return found->get();
    std::shared_ptr<QSvgRenderer> loaded;
    if (const auto path = Symbol::filePath(name)) {
        loaded = std::make_shared<QSvgRenderer>(*path);
        if (!loaded->isValid())
            loaded.reset();
    }
    renderers.insert(name, loaded);
    return loaded.get();
}

QImage render(const QString &name, QSize pixels, const QBrush &brush)
{
    QSvgRenderer *svg = renderer(name);
    if (!svg || pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QSizeF drawn = svg->viewBoxF().size();
    if (drawn.isEmpty())
        drawn = QSizeF(1, 1);
    drawn.scale(QSizeF(pixels), Qt::KeepAspectRatio);
    const QRectF target((pixels.width() - drawn.width()) / 2.0, (pixels.height() - drawn.height()) / 2.0, drawn.width(),
        drawn.height());
    svg->render(&painter, target);
    // The drawings are monochrome; only their coverage counts, the brush gives the colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), brush);
    return image;
}

QCache<QString, QImage> &imageCache()
{
    // About 4 MB of tinted images.
    static QCache<QString, QImage> cache(4 * 1024 * 1024);
    return cache;
}

class SymbolIconEngine final : public QIconEngine
{
public:
    SymbolIconEngine(QString name, QColor color)
        : m_name(std::move(name))
        , m_color(std::move(color))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor color = m_color;
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.4f);
        Symbol::paint(painter, rect, m_name, color);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap result(size);
        result.fill(Qt::transparent);
        QPainter painter(&result);
        paint(&painter, result.rect(), mode, state);
        return result;
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap result(size * scale);
        result.setDevicePixelRatio(scale);
        result.fill(Qt::transparent);
        QPainter painter(&result);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return result;
    }

    QIconEngine *clone() const override { return new SymbolIconEngine(m_name, m_color); }
    QString key() const override { return u"tamso-symbol"_s; }

private:
    QString m_name;
    QColor m_color;
};

} // namespace

namespace Symbol {

QStringList names()
{
    QStringList result;
    result.reserve(table().size());
    for (const Entry &entry : table())
        result.append(entry.name);
    return result;
}

std::optional<QString> filePath(const QString &name)
{
    const auto found = fileByName().constFind(name);
    if (found == fileByName().constEnd())
        return std::nullopt;
    return Bundle::tamso().url(*found, u"svg"_s, u"Images/Symbols"_s);
}

QImage image(const QString &name, qreal side, const QBrush &brush, qreal devicePixelRatio)
{
    const int pixels = qRound(side * devicePixelRatio);
    if (pixels <= 0 || !renderer(name))
        return {};
    // Only plain colours are cached; a gradient is drawn afresh.
    const bool cacheable = brush.style() == Qt::SolidPattern;
    QString key;
    if (cacheable) {
        key = name + u'|' + QString::number(pixels) + u'|' + QString::number(brush.color().rgba64(), 16);
        if (const QImage *cached = imageCache().object(key)) {
            QImage copy = *cached;
            copy.setDevicePixelRatio(devicePixelRatio);
            return copy;
        }
    }
    QImage result = render(name, QSize(pixels, pixels), brush);
    if (cacheable && !result.isNull())
        imageCache().insert(key, new QImage(result), int(result.sizeInBytes()));
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

void releaseImages()
{
    imageCache().clear();
}

qsizetype keptImageBytes()
{
    return imageCache().totalCost();
}

QPixmap pixmap(const QString &name, qreal side, const QColor &color, qreal devicePixelRatio)
{
    const QImage drawn = image(name, side, color, devicePixelRatio);
    return drawn.isNull() ? QPixmap() : QPixmap::fromImage(drawn);
}

QIcon icon(const QString &name, const QColor &color)
{
    if (!renderer(name))
        return {};
    return QIcon(new SymbolIconEngine(name, color));
}

void paint(QPainter *painter, const QRectF &rect, const QString &name, const QBrush &brush)
{
    const qreal side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Scaled by the painter's transform too, so a symbol inside a scaled drawing stays sharp.
    const qreal scale = std::sqrt(std::abs(painter->transform().determinant()));
    const qreal pixelRatio = ratio * (scale > 0 ? scale : 1.0);
    QImage drawn;
    if (brush.style() == Qt::SolidPattern || brush.style() == Qt::NoBrush) {
        drawn = image(name, side, brush.color(), pixelRatio);
    } else {
        // A gradient spans the target rectangle, as it does for text drawn with it.
        QBrush local = brush;
        QTransform toImage;
        const QPointF origin = rect.center() - QPointF(side, side) / 2.0;
        toImage.scale(pixelRatio, pixelRatio);
        toImage.translate(-origin.x(), -origin.y());
        local.setTransform(brush.transform() * toImage);
        drawn = render(name, QSize(qRound(side * pixelRatio), qRound(side * pixelRatio)), local);
        drawn.setDevicePixelRatio(pixelRatio);
    }
    if (drawn.isNull())
        return;
    const QRectF target(rect.center() - QPointF(side, side) / 2.0, QSizeF(side, side));
    painter->drawImage(target, drawn);
}

} // namespace Symbol
