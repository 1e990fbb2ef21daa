#pragma once

#include <QStringList>

#include <vector>

#include "TamsoMac/Components/TextBlock.h"
#include "TamsoMac/Views/Onboarding/MacIntroSceneWidget.h"

class MacLoopingVideoView;

// The pause at the end of the quiz: a looping glow and three lines that replace one another, saying
// openly that this is only a pause. Purely visual: the quiz decides when it ends.
class MacQuizLoaderView final : public MacIntroSceneWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacQuizLoaderView)

public:
    static constexpr double stepInterval = 1.6;
    static constexpr double swapDelay = 0.25;
    static constexpr qreal videoSide = 240;
    static constexpr qreal lineHeight = 30;
    static constexpr qreal spacing = 36;
    static constexpr qreal lineDrop = 8;

    explicit MacQuizLoaderView(QWidget *parent = nullptr);

    // The keys of the lines, in the order shown.
    static const QStringList &lines();

    int lineIndex() const { return m_lineIndex; }
    double lineVisible() const { return m_lineVisible.value(now()); }
    double blobVisible() const { return m_blobVisible.value(now()); }
    MacLoopingVideoView *video() const { return m_video; }
    QRectF lineFrame() const { return m_lineFrame; }

protected:
    void runEntrance() override;
    void relayout() override;
    void animationFrame() override;
    void paintEvent(QPaintEvent *event) override;
    QRect animatedArea(const AnimatedValue *value) const override;

private:
    void scheduleNextLine();

    int m_lineIndex = 0;
    AnimatedValue m_lineVisible {0};
    AnimatedValue m_blobVisible {0};
    MacLoopingVideoView *m_video;
    std::vector<TextBlock> m_lineTexts;
    QRectF m_lineFrame;
};
