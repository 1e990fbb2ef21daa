#include "TamsoMac/Views/Onboarding/MacQuestionScene.h"

#include <QMouseEvent>
#include <QPainter>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"

using Curve = AnimatedValue::Curve;

namespace {

constexpr qreal kSidePadding = 64;
constexpr qreal kTopPadding = 120;
constexpr qreal kLineSpacing = 14;
constexpr qreal kHintBottom = 32;
constexpr qreal kGlowRadius = 12;

TextBlock twoFaces(const QString &boldKey, const QString &italicKey)
{
    const qreal size = MacQuestionScene::typeSize;
    return TextBlock({{appFont(QStringLiteral("Outfit-Bold"), size), tamsoText(boldKey)},
                      {appFont(QStringLiteral("InstrumentSerif-Italic"), size), tamsoText(italicKey)}});
}

} // namespace

MacQuestionScene::MacQuestionScene(Action onContinue, QWidget *parent)
    : MacIntroSceneWidget(parent)
    , m_onContinue(std::move(onContinue))
    , m_line1(twoFaces(QStringLiteral("your "), QStringLiteral("time.")))
    , m_line2(twoFaces(QStringLiteral("or "), QStringLiteral("theirs?")))
    , m_hint(TextBlock::plain(tamsoText(QStringLiteral("click to continue")),
                              appFont(QStringLiteral("Outfit-Medium"), 12)))
{
    setObjectName(QStringLiteral("MacQuestionScene"));
}

void MacQuestionScene::runEntrance()
{
    animate(m_line1Opacity, 1, 1.4, Curve::easeOut);
    animate(m_line1Blur, 0, 1.4, Curve::easeOut);
    after(secondLineAt, [this] { revealSecondLine(); });
    after(hintAt, [this] { animate(m_hintOpacity, 1, 0.8, Curve::easeOut); });
}

void MacQuestionScene::revealSecondLine()
{
    animate(m_bgDim, 0.45, 0.15, Curve::easeOut);
    after(dimLiftAt - secondLineAt, [this] { animate(m_bgDim, 0, 0.35, Curve::easeIn); });
    spring(m_line2Opacity, 1, 0.35, 0.6);
    spring(m_line2Offset, 0, 0.35, 0.6);
    spring(m_line2Scale, 1, 0.35, 0.6);
    m_canAdvance = true;
}

void MacQuestionScene::relayout()
{
    const qreal columnWidth = std::max<qreal>(1, width() - 2 * kSidePadding);
    const QSizeF line1 = m_line1.layout(columnWidth);
    const QSizeF line2 = m_line2.layout(columnWidth);
    const QSizeF hint = m_hint.layout(width());
    m_line1Rect = QRectF(QPointF((width() - line1.width()) / 2, kTopPadding), line1);
    m_line2Rect = QRectF(QPointF((width() - line2.width()) / 2, m_line1Rect.bottom() + kLineSpacing), line2);
    m_hintRect = QRectF(QPointF((width() - hint.width()) / 2, height() - kHintBottom - hint.height()), hint);

    const qreal dpr = devicePixelRatioF();
    m_line1Sharp = m_line1.image(QColor(Qt::white), dpr, TextBlock::blurMargin(8));
    m_line2Glow = m_line2.blurredImage(GlassPainting::withOpacity(AppColors::brandPrimary(), 0.5), kGlowRadius, dpr);
}

void MacQuestionScene::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // The darkening covers the background, under the lines.
    if (const qreal dim = bgDim(); dim > 0)
        painter.fillRect(rect(), GlassPainting::black(dim));

    if (const qreal opacity = line1Opacity(); opacity > 0) {
        painter.setOpacity(opacity);
        const qreal blur = line1Blur();
        const qreal margin = TextBlock::blurMargin(8);
        if (blur > 0.05) {
            QImage soft = m_line1Sharp;
            GlassPainting::blurImage(soft, blur / 2 * soft.devicePixelRatio());
            painter.drawImage(m_line1Rect.topLeft() - QPointF(margin, margin), soft);
        } else {
            m_line1.draw(&painter, m_line1Rect.topLeft(), QColor(Qt::white));
        }
    }

    if (const qreal opacity = line2Opacity(); opacity > 0) {
        painter.save();
        const QPointF centre = m_line2Rect.center();
        const qreal scale = line2Scale();
        painter.translate(0, line2Offset());
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
        painter.setOpacity(std::min(1.0, opacity));
        const qreal margin = TextBlock::blurMargin(kGlowRadius);
        painter.drawImage(m_line2Rect.topLeft() - QPointF(margin, margin), m_line2Glow);
        m_line2.draw(&painter, m_line2Rect.topLeft(),
                     m_line2.horizontalGradient(m_line2Rect.topLeft(), AppColors::brandPrimary(), Qt::white));
        painter.restore();
    }

    if (const qreal opacity = hintOpacity(); opacity > 0) {
        painter.setOpacity(opacity);
        m_hint.draw(&painter, m_hintRect.topLeft(), GlassPainting::white(0.35));
    }
}

void MacQuestionScene::mousePressEvent(QMouseEvent *event)
{
    // The whole scene is the click target, empty background included.
    event->accept();
}

void MacQuestionScene::mouseReleaseEvent(QMouseEvent *event)
{
    // A click before the second line shows is not remembered: the user clicks again.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_canAdvance
        && m_onContinue)
        m_onContinue();
}

QRect MacQuestionScene::animatedArea(const AnimatedValue *value) const
{
    if (value == &m_bgDim)
        return rect();
    if (value == &m_line1Opacity || value == &m_line1Blur)
        return around(m_line1Rect, TextBlock::blurMargin(8));
    if (value == &m_hintOpacity)
        return around(m_hintRect, 1);
    // The second line with its glow, rising and springing past its size.
    const QRectF line = m_line2Rect.adjusted(0, 0, 0, 12);
    return around(line, TextBlock::blurMargin(kGlowRadius) + line.width() * 0.06);
}
