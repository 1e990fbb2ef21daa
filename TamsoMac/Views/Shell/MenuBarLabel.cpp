#include "TamsoMac/Views/Shell/MenuBarLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "TamsoMac/Helpers/AppFonts.h"
#include "platform/UserDefaults.h"

QString MenuBarLabel::compact(double seconds)
{
    const double whole = std::isfinite(seconds) ? std::trunc(seconds) : 0.0;
    const qint64 s = whole <= 0 ? 0 : (whole >= 9e15 ? qint64(9e15) : qint64(whole));
    const qint64 m = s / 60;
    if (s > 3599)
        return QStringLiteral("%1h %2m").arg(m / 60).arg(m % 60);
    return QStringLiteral("%1m").arg(m);
}

bool MenuBarLabel::showsMinutes()
{
    return UserDefaults::standard()->boolValue(showMinutesKey, true);
}

std::optional<QString> MenuBarLabel::text(double socialSeconds)
{
    if (!showsMinutes())
        return std::nullopt;
    return compact(socialSeconds);
}

QImage MenuBarLabel::image(const std::optional<QString> &text, int side, qreal devicePixelRatio)
{
    QImage image(QSize(side, side) * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    if (side <= 0)
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, side, side);
    // Trays come light and dark and the icon is white: every shape first gets a dark halo, which
    // vanishes on a dark tray and outlines the white on a light one.
    const qreal halo = std::max(1.5, side * 0.1);
    const auto haloPen = [halo](qreal width, qreal alpha) {
        return QPen(QColor::fromRgbF(0, 0, 0, float(0.7 * alpha)), width + halo, Qt::SolidLine, Qt::RoundCap,
                    Qt::RoundJoin);
    };

    // The pause circle: a ring with two bars, dimmed behind the time when there is one.
    const qreal alpha = text ? 0.35 : 1.0;
    const qreal stroke = side * 0.09;
    const QRectF ring = box.adjusted(stroke, stroke, -stroke, -stroke);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(haloPen(stroke, alpha));
    painter.drawEllipse(ring);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, float(alpha)), stroke));
    painter.drawEllipse(ring);
    if (!text) {
        const qreal barWidth = side * 0.1;
        const qreal barHeight = side * 0.36;
        const QPointF c = box.center();
        QPainterPath bars;
        bars.addRoundedRect(QRectF(c.x() - barWidth * 1.6, c.y() - barHeight / 2, barWidth, barHeight), 1, 1);
        bars.addRoundedRect(QRectF(c.x() + barWidth * 0.6, c.y() - barHeight / 2, barWidth, barHeight), 1, 1);
        painter.strokePath(bars, haloPen(0, alpha));
        painter.fillPath(bars, QColor::fromRgbF(1, 1, 1, float(alpha)));
        return image;
    }

    // The time in one line, or "1h" over "30m" when that reads larger; as large as the square allows.
    // The lines are packed by their ink, not by the font's line height: neither holds a descender,
    // and the font's spacing would leave the figures half as tall in a square of 22 pixels.
    const QStringList lines = text->contains(u' ') ? text->split(u' ') : QStringList {*text};
    const qreal inset = std::max(1.0, side * 0.04);
    const QRectF area = box.adjusted(inset, inset, -inset, -inset);
    QFont font = appFont(QStringLiteral("Outfit-Bold"), 10);
    // Hinted glyphs on whole device pixels: at tray sizes unhinted stems blur into their neighbours.
    font.setHintingPreference(QFont::PreferFullHinting);
    const auto snap = [devicePixelRatio](qreal v) { return std::round(v * devicePixelRatio) / devicePixelRatio; };
    QList<QRectF> inks;
    qreal gap = 0;
    qreal blockHeight = 0;
    for (int pixels = int(side * devicePixelRatio); pixels >= 1; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetricsF metrics(font, &image);
        inks.clear();
        qreal widest = 0;
        blockHeight = 0;
        for (const QString &line : lines) {
            const QRectF ink = metrics.tightBoundingRect(line);
            inks.append(ink);
            widest = std::max(widest, ink.width());
            blockHeight += ink.height();
        }
        gap = snap(std::max(1.0, metrics.height() * 0.12));
        blockHeight += gap * (lines.size() - 1);
        if (widest <= area.width() && blockHeight <= area.height())
            break;
    }
    QList<QPointF> baselines;
    qreal top = area.center().y() - blockHeight / 2;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRectF &ink = inks.at(i);
        baselines.append(QPointF(snap(area.center().x() - ink.width() / 2 - ink.left()), snap(top - ink.top())));
        top += ink.height() + gap;
    }
    const auto drawLines = [&](QPainter *p, QPointF shift) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            p->drawText(baselines.at(i) + shift, lines.at(i));
    };
    // The halo: the letters in black shifted one device pixel each way, so it follows the hinted
    // glyphs exactly, laid under them as one layer.
    QImage haloLayer(image.size(), QImage::Format_ARGB32_Premultiplied);
    haloLayer.setDevicePixelRatio(devicePixelRatio);
    haloLayer.fill(Qt::transparent);
    {
        QPainter haloPainter(&haloLayer);
        haloPainter.setFont(font);
        haloPainter.setPen(Qt::black);
        const qreal step = 1.0 / devicePixelRatio;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx != 0 || dy != 0)
                    drawLines(&haloPainter, QPointF(dx * step, dy * step));
            }
        }
    }
    painter.setOpacity(0.7);
    painter.drawImage(QPointF(0, 0), haloLayer);
    painter.setOpacity(1.0);
    painter.setFont(font);
    painter.setPen(Qt::white);
    drawLines(&painter, QPointF(0, 0));
    return image;
}
