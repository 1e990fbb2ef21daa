#include "TamsoMac/Views/Shell/AuraSheetFrame.h"

#include <QAbstractScrollArea>
#include <QGraphicsEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/LivePartHost.h"
#include "TamsoMac/Components/PaintingThreads.h"
#include "TamsoMac/Components/RoundSymbolButton.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/TamsoAnimatedBackground.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Shell/MainWindow.h"

namespace {

QList<QColor> backgroundColors()
{
    return AuraLevel::blobColorsForBackground(
        AuraLevel::getCurrentLevel(MacDayStreakManager::shared()->currentStreak()));
}

// Where the back button's row ends, and how far below it scrolled content is whole again.
constexpr qreal kFadeStart = 52;
constexpr qreal kFadeEnd = 76;
// The scroll distance over which the fade comes in, so the content at rest is untouched.
constexpr qreal kFadeScroll = 24;

// Cuts the sheet's content to the sheet's rounded shape, and once it is scrolled fades it out under the
// back button: neither a corner nor the button shows scrolled text through or over it.
//
// The cut content is kept as a picture and drawn again as it stands when only what lies beneath moved
// (the animated background). The frames of animated parts inside it (the aura tiles) come here instead
// of repainting the content: only their places are drawn again, from the content as it is, which
// looks the same as making the whole picture again.
class ContentEdgeEffect final : public QGraphicsEffect, public LivePartHost
{
public:
    ContentEdgeEffect(QWidget *content, qreal cornerRadius)
        : QGraphicsEffect(content)
        , m_content(content)
        , m_scroll(qobject_cast<QAbstractScrollArea *>(content))
        , m_cornerRadius(cornerRadius)
    {
        if (m_scroll)
            connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
    }

    void partChanged(QWidget *part) override
    {
        if (!m_content || !part->isVisible())
            return;
        const QRegion visible
            = part->visibleRegion().translated(part->mapTo(m_content, QPoint(0, 0))) & QRegion(m_content->rect());
        if (visible.isEmpty())
            return;
        m_stale += visible;
        // Repainting the content itself would have Qt make its whole picture again; the place repainted
        // on the widget beneath draws the content there from this effect's picture.
        if (QWidget *beneath = m_content->parentWidget())
            beneath->update(visible.translated(m_content->pos()));
        else
            update();
    }

protected:
    void draw(QPainter *painter) override
    {
        const qreal scrolled = m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
        const qreal strength = std::clamp(scrolled / kFadeScroll, 0.0, 1.0);
        bool whole = m_result.isNull() || strength != m_strength;
        if (!pictureIsCurrent()) {
            m_probe = QPixmap();
            const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &m_offset, QGraphicsEffect::NoPad);
            if (source.isNull())
                return;
            m_picture = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            if (canKeepPicture())
                m_probe = source;
            whole = true;
        } else if (!m_stale.isEmpty() && m_content) {
            // The animated parts as they stand now, with whatever lies under them on the content.
            // Band by band, so that no fill of a place goes to Qt's worker thread.
            const QList<QRect> pieces = stalePieces();
            {
                QPainter clear(&m_picture);
                clear.setCompositionMode(QPainter::CompositionMode_Clear);
                for (const QRect &piece : pieces)
                    clear.fillRect(piece, Qt::transparent);
            }
            for (const QRect &piece : pieces)
                m_content->render(&m_picture, piece.topLeft(), QRegion(piece), QWidget::DrawChildren);
        }
        if (whole)
            compose({QRect(QPoint(), m_picture.deviceIndependentSize().toSize())}, strength);
        else if (!m_stale.isEmpty())
            compose(stalePieces(), strength);
        m_stale = QRegion();
        painter->drawImage(QPointF(m_offset), m_result);
    }

private:
    QList<QRect> stalePieces() const
    {
        QList<QRect> pieces;
        for (const QRect &rect : m_stale)
            pieces += PaintingThreads::bands(rect, m_picture.devicePixelRatio());
        return pieces;
    }

    // Qt keeps its own copy of the content's last picture and lets it go whenever the content or one
    // of its children asks to be repainted; while the kept one is shared with that copy, nothing has.
    // Qt says so only while the content is on screen and takes updates.
    bool canKeepPicture() const
    {
        return m_content && m_content->isVisible() && m_content->updatesEnabled()
            && m_content->window()->backingStore();
    }

    bool pictureIsCurrent() const
    {
        return !m_picture.isNull() && !m_probe.isNull() && !m_probe.isDetached() && canKeepPicture();
    }

    // The content cut to the shape and faded, made again where it changed (in the content's logical
    // coordinates).
    void compose(const QList<QRect> &places, qreal strength)
    {
        const QSizeF size = m_picture.deviceIndependentSize();
        if (m_result.size() != m_picture.size()) {
            m_result = QImage(m_picture.size(), QImage::Format_ARGB32_Premultiplied);
            m_result.setDevicePixelRatio(m_picture.devicePixelRatio());
        }
        m_strength = strength;
        const QRectF whole(QPointF(), size);
        const QPainterPath shape = GlassPainting::continuousRoundedRect(whole, m_cornerRadius);
        // Away from the corners the rounded shape is its rectangle: a place there is a plain copy, where
        // a clip by the shape would have Qt go over every row of the place through its worker thread.
        const qreal corner = 2 * m_cornerRadius;
        const QRegion square = QRegion(whole.adjusted(corner, 0, -corner, 0).toAlignedRect())
            + QRegion(whole.adjusted(0, corner, 0, -corner).toAlignedRect());
        QPainter out(&m_result);
        out.setRenderHint(QPainter::Antialiasing);
        for (const QRect &place : places) {
            out.setClipRect(place);
            out.setCompositionMode(QPainter::CompositionMode_Clear);
            out.fillRect(place, Qt::transparent);
            out.setCompositionMode(QPainter::CompositionMode_SourceOver);
            if (!QRegion(place).subtracted(square).isEmpty())
                out.setClipPath(shape, Qt::IntersectClip);
            out.drawImage(QPointF(), m_picture);
            if (strength > 0 && size.height() > kFadeEnd && place.top() < kFadeEnd) {
                out.setClipRect(place);
                out.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                QLinearGradient fade(0, 0, 0, kFadeEnd);
                const QColor faded = QColor::fromRgbF(0, 0, 0, float(1 - strength));
                fade.setColorAt(0, faded);
                fade.setColorAt(kFadeStart / kFadeEnd, faded);
                fade.setColorAt(1, Qt::black);
                out.fillRect(QRectF(0, 0, size.width(), kFadeEnd), fade);
            }
        }
    }

    QPointer<QWidget> m_content;
    QPointer<QAbstractScrollArea> m_scroll;
    qreal m_cornerRadius;
    // The content as Qt last drew it, with the animated parts drawn again since, and a copy of Qt's
    // picture it came from.
    QImage m_picture;
    QPoint m_offset;
    QPixmap m_probe;
    // Where animated parts changed since the last draw.
    QRegion m_stale;
    QImage m_result;
    qreal m_strength = -1;
};

} // namespace

AuraSheetFrame::AuraSheetFrame(QWidget *parent)
    : QWidget(parent)
    , m_background(new TamsoAnimatedBackground(backgroundColors(), 1.0, false, this))
    , m_backButton(
          new RoundSymbolButton(QStringLiteral("chevron.left"), 32, 14, Qt::white, GlassPainting::white(0.12), this))
{
    m_backButton->setAccessibleName(QStringLiteral("back"));
    m_backButton->move(16, 16);
    connect(m_backButton, &QAbstractButton::clicked, this, [this] {
        if (Sheet *sheet = Sheet::of(this))
            sheet->dismiss();
    });
    connect(MacDayStreakManager::shared(), &MacDayStreakManager::currentStreakChanged, this, [this] {
        m_background->setColors(backgroundColors());
        auraChanged();
    });
}

QColor AuraSheetFrame::auraTint()
{
    return MainWindow::auraColor(MacDayStreakManager::shared()->currentStreak());
}

void AuraSheetFrame::setContent(QWidget *content)
{
    m_content = content;
    content->setParent(this);
    content->setGeometry(rect());
    content->setGraphicsEffect(new ContentEdgeEffect(content, Sheet::cornerRadius));
    m_backButton->raise();
}

void AuraSheetFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_background->setGeometry(rect());
    if (m_content)
        m_content->setGeometry(rect());
}
