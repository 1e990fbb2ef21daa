#include "TamsoMac/Views/Onboarding/MacQuizLoaderView.h"

#include <QPainter>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Views/Onboarding/MacLoopingVideoView.h"

using Curve = AnimatedValue::Curve;

MacQuizLoaderView::MacQuizLoaderView(QWidget *parent)
    : MacIntroSceneWidget(parent)
    , m_video(new MacLoopingVideoView(QStringLiteral("analyzing_loader"), QStringLiteral("mov"), this))
{
    setObjectName(QStringLiteral("MacQuizLoaderView"));
    for (const QString &key : lines())
        m_lineTexts.push_back(TextBlock::plain(tamsoText(key), appFont(QStringLiteral("InstrumentSerif-Italic"), 20)));
    animationFrame();
}

const QStringList &MacQuizLoaderView::lines()
{
    static const QStringList keys
        = {QStringLiteral("we're showing you a loader."), QStringLiteral("so you'd think we're analyzing data."),
           QStringLiteral("but we already did the math.")};
    return keys;
}

void MacQuizLoaderView::runEntrance()
{
    animate(m_blobVisible, 1, 0.6, Curve::easeOut);
    animate(m_lineVisible, 1, 0.4, Curve::easeOut, 0.3);
    scheduleNextLine();
}

void MacQuizLoaderView::scheduleNextLine()
{
    // The last line stays: the chain ends by itself.
    if (m_lineIndex >= lines().size() - 1)
        return;
    after(stepInterval, [this] {
        animate(m_lineVisible, 0, swapDelay, Curve::easeIn);
        after(swapDelay, [this] {
            ++m_lineIndex;
            m_lineVisible.setValue(0);
            animate(m_lineVisible, 1, 0.35, Curve::easeOut);
            scheduleNextLine();
        });
    });
}

void MacQuizLoaderView::relayout()
{
    const qreal top = centredTop(height(), videoSide + spacing + lineHeight);
    m_video->setGeometry(QRectF((width() - videoSide) / 2, top, videoSide, videoSide).toRect());
    m_lineFrame = QRectF(0, top + videoSide + spacing, width(), lineHeight);
    for (TextBlock &text : m_lineTexts)
        text.layout(width());
}

void MacQuizLoaderView::animationFrame()
{
    const double visible = blobVisible();
    m_video->setOpacity(visible);
    m_video->setScale(0.9 + 0.1 * visible);
}

void MacQuizLoaderView::paintEvent(QPaintEvent *)
{
    const qreal visible = lineVisible();
    if (visible <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(std::min(1.0, visible));
    const TextBlock &text = m_lineTexts.at(std::size_t(m_lineIndex));
    const QPointF at((width() - text.size().width()) / 2,
                     m_lineFrame.top() + (lineHeight - text.size().height()) / 2 + lineDrop * (1 - visible));
    text.draw(&painter, at, GlassPainting::white(0.85));
}

QRect MacQuizLoaderView::animatedArea(const AnimatedValue *value) const
{
    if (value == &m_blobVisible)
        return m_video->geometry();
    return around(m_lineFrame.adjusted(0, 0, 0, lineDrop), 1);
}
