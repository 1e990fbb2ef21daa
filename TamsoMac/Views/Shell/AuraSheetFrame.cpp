#include "TamsoMac/Views/Shell/AuraSheetFrame.h"

#include <QAbstractScrollArea>
#include <QGraphicsEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>

#include "TamsoMac/Components/GlassPainting.h"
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
class ContentEdgeEffect final : public QGraphicsEffect
{
public:
    ContentEdgeEffect(QWidget *content, qreal cornerRadius)
        : QGraphicsEffect(content)
        , m_scroll(qobject_cast<QAbstractScrollArea *>(content))
        , m_cornerRadius(cornerRadius)
    {
        if (m_scroll)
            connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
    }

protected:
    void draw(QPainter *painter) override
    {
        QPoint offset;
        const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        if (source.isNull())
            return;
        const qreal ratio = source.devicePixelRatio();
        const QSizeF size = QSizeF(source.size()) / ratio;
        QPixmap result(source.size());
        result.setDevicePixelRatio(ratio);
        result.fill(Qt::transparent);
        {
            QPainter out(&result);
            out.setRenderHint(QPainter::Antialiasing);
            out.setClipPath(GlassPainting::continuousRoundedRect(QRectF(QPointF(), size), m_cornerRadius));
            out.drawPixmap(QPointF(), source);
            const qreal scrolled = m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
            const qreal strength = std::clamp(scrolled / kFadeScroll, 0.0, 1.0);
            if (strength > 0 && size.height() > kFadeEnd) {
                out.setClipping(false);
                out.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                QLinearGradient fade(0, 0, 0, kFadeEnd);
                const QColor faded = QColor::fromRgbF(0, 0, 0, float(1 - strength));
                fade.setColorAt(0, faded);
                fade.setColorAt(kFadeStart / kFadeEnd, faded);
                fade.setColorAt(1, Qt::black);
                out.fillRect(QRectF(0, 0, size.width(), kFadeEnd), fade);
            }
        }
        painter->drawPixmap(offset, result);
    }

private:
    QPointer<QAbstractScrollArea> m_scroll;
    qreal m_cornerRadius;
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
