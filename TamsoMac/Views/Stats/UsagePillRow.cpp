#include "TamsoMac/Views/Stats/UsagePillRow.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Views/Stats/UsageDetailView.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"

namespace {

constexpr qreal kPillPadX = 10;
constexpr qreal kPillCorner = 16;
constexpr qreal kTileCorner = 6;

QFont durationFont()
{
    return appFont(QStringLiteral("Outfit-SemiBold"), 14);
}

QFont nameFont()
{
    return appFont(QStringLiteral("Outfit-Medium"), 16);
}

bool isSiteKey(const QString &key)
{
    return key.startsWith(QLatin1String("web:"));
}

} // namespace

UsagePillRow::FittedText UsagePillRow::fitted(const QString &text, const QFont &font, qreal width, qreal minimumScale)
{
    FittedText result {font, text};
    const qreal natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural <= width || natural <= 0)
        return result;
    // Fonts are sized in whole logical pixels.
    const int size = font.pixelSize() > 0 ? font.pixelSize() : 12;
    const int smallest = int(std::ceil(size * minimumScale));
    result.font.setPixelSize(std::max({1, smallest, int(std::floor(size * width / natural))}));
    result.text = QFontMetricsF(result.font).elidedText(text, Qt::ElideRight, std::max<qreal>(0, width));
    return result;
}

qreal UsagePillRow::share(double seconds, double maxSeconds)
{
    if (!(maxSeconds > 0) || !std::isfinite(seconds) || !std::isfinite(maxSeconds))
        return 0;
    return std::clamp(seconds / maxSeconds, 0.0, 1.0);
}

qreal UsagePillRow::pillLength(qreal share, qreal rowWidth)
{
    return std::max(minimumPill, minimumPill + share * (0.55 * rowWidth - minimumPill));
}

void UsagePillRow::paintPillGlass(QPainter *painter, const QRectF &rect)
{
    GlassPainting::paintFaintGlass(painter, rect, kPillCorner, 0.1, 0.04, 0.14);
}

void UsagePillRow::paintIconTile(QPainter *painter, const QRectF &rect)
{
    painter->fillPath(GlassPainting::continuousRoundedRect(rect, kTileCorner), GlassPainting::white(0.08));
}

QString UsagePillRow::initial(const QString &name)
{
    if (name.isEmpty())
        return {};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = graphemes.toNextBoundary();
    return name.left(end > 0 ? end : 1).toUpper();
}

QIcon UsagePillRow::applicationIcon(const QString &key)
{
    if (isSiteKey(key) || key.isEmpty())
        return {};
    const std::optional<InstalledApplication> application = Platform::workspace().installedApplication(key);
    return application ? application->icon : QIcon();
}

UsagePillRow::UsagePillRow(const QString &key, const QString &name, double seconds, double maxSeconds, qreal barHeight,
                           qreal iconSize, QWidget *parent)
    : QWidget(parent)
    , m_key(key)
    , m_name(name)
    , m_seconds(seconds)
    , m_maxSeconds(maxSeconds)
    , m_barHeight(barHeight)
    , m_iconSize(iconSize)
    , m_icon(applicationIcon(key))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(name + QStringLiteral(", ") + UsageDetailView::formatDuration(seconds));
}

void UsagePillRow::setTimes(const QString &name, double seconds, double maxSeconds)
{
    if (name == m_name && seconds == m_seconds && maxSeconds == m_maxSeconds)
        return;
    m_name = name;
    m_seconds = seconds;
    m_maxSeconds = maxSeconds;
    setAccessibleName(name + QStringLiteral(", ") + UsageDetailView::formatDuration(seconds));
    update();
}

bool UsagePillRow::showsInitial() const
{
    return !isSiteKey(m_key) && m_icon.isNull();
}

QRectF UsagePillRow::pillRect() const
{
    const qreal length = std::min<qreal>(pillLength(share(m_seconds, m_maxSeconds), width()), width());
    return QRectF(0, (height() - m_barHeight) / 2, std::max(minimumPill, length), m_barHeight);
}

QSize UsagePillRow::sizeHint() const
{
    return QSize(400, int(std::ceil(m_barHeight)));
}

QSize UsagePillRow::minimumSizeHint() const
{
    return QSize(int(minimumPill + spacing + m_iconSize), int(std::ceil(m_barHeight)));
}

void UsagePillRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    const QRectF pill = pillRect();
    paintPillGlass(&painter, pill);
    const FittedText duration
        = fitted(UsageDetailView::formatDuration(m_seconds), durationFont(), pill.width() - 2 * kPillPadX);
    painter.setFont(duration.font);
    painter.setPen(Qt::white);
    painter.drawText(pill.adjusted(kPillPadX, 0, -kPillPadX, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     duration.text);

    const QRectF icon(pill.right() + spacing, (height() - m_iconSize) / 2, m_iconSize, m_iconSize);
    if (isSiteKey(m_key)) {
        paintIconTile(&painter, icon);
        Symbol::paint(&painter, QRectF(icon.center() - QPointF(7.5, 7.5), QSizeF(15, 15)), QStringLiteral("globe"),
                      GlassPainting::white(0.9));
    } else if (!m_icon.isNull()) {
        // Aspect fill, cut to the tile's rounded shape.
        const qreal ratio = devicePixelRatioF();
        const QPixmap pixmap = m_icon.pixmap(QSize(int(std::ceil(m_iconSize)), int(std::ceil(m_iconSize))), ratio);
        QSizeF filled = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
        filled.scale(icon.size(), Qt::KeepAspectRatioByExpanding);
        painter.save();
        painter.setClipPath(GlassPainting::continuousRoundedRect(icon, kTileCorner));
        painter.drawPixmap(QRectF(icon.center() - QPointF(filled.width() / 2, filled.height() / 2), filled), pixmap,
                           QRectF(QPointF(), QSizeF(pixmap.size())));
        painter.restore();
    } else {
        paintIconTile(&painter, icon);
        painter.setFont(appFont(QStringLiteral("Outfit-Bold"), 14));
        painter.setPen(GlassPainting::white(0.9));
        painter.drawText(icon, Qt::AlignCenter | Qt::TextSingleLine, initial(m_name));
    }

    const qreal nameLeft = icon.right() + spacing;
    const FittedText name = fitted(m_name, nameFont(), width() - nameLeft);
    painter.setFont(name.font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(nameLeft, 0, std::max<qreal>(0, width() - nameLeft), height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name.text);
}
