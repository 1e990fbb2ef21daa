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
    const QStringList lines = text->contains(u' ') ? text->split(u' ') : QStringList {*text};
    const QRectF area = box.adjusted(side * 0.04, side * 0.08, -side * 0.04, -side * 0.08);
    QFont font = appFont(QStringLiteral("Outfit-Bold"), 10);
    qreal best = 1;
    for (qreal size = side; size >= 1; size -= 0.5) {
        font.setPixelSize(qMax(1, qRound(size)));
        const QFontMetricsF metrics(font);
        qreal widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        if (widest <= area.width() && metrics.height() * lines.size() <= area.height()) {
            best = size;
            break;
        }
    }
    font.setPixelSize(qMax(1, qRound(best)));
    const QFontMetricsF metrics(font);
    const qreal lineHeight = metrics.height();
    qreal top = area.center().y() - lineHeight * lines.size() / 2;
    QList<QPointF> baselines;
    QPainterPath letters;
    for (const QString &line : lines) {
        const QPointF baseline(area.center().x() - metrics.horizontalAdvance(line) / 2, top + metrics.ascent());
        baselines.append(baseline);
        letters.addText(baseline, font, line);
        top += lineHeight;
    }
    painter.strokePath(letters, haloPen(0, 1.0));
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(baselines.at(i), lines.at(i));
    return image;
}
