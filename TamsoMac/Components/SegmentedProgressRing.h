#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <optional>

// The day's gauge: 80 short radial marks like the minute marks of a dial, a thick gradient arc that
// fills clockwise from twelve o'clock, and a big percentage (or a given title) over a caption. A pure
// function of its inputs: no state beyond them, no timer.
class SegmentedProgressRing final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SegmentedProgressRing)

public:
    static constexpr int strokeCount = 80;
    static constexpr qreal strokeWidth = 3;
    static constexpr qreal strokeHeight = 20;
    static constexpr qreal fillStrokeHeight = 22;

    explicit SegmentedProgressRing(QWidget *parent = nullptr);

    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    // The accent as sRGB components, 0 to 1.
    void setAuraColor(qreal auraRed, qreal auraGreen, qreal auraBlue);
    QColor auraColor() const { return m_auraColor; }
    // The nominal diameter; the widget is (size - 40 + fillStrokeHeight) square.
    qreal ringSize() const { return m_size; }
    void setRingSize(qreal size);
    std::optional<QString> centerTitle() const { return m_centerTitle; }
    void setCenterTitle(const std::optional<QString> &title);
    QString centerSubtitle() const { return m_centerSubtitle; }
    void setCenterSubtitle(const QString &subtitle);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The marks still showing: those the arc has not reached yet. The one at twelve o'clock never
    // shows, as the arc always starts there.
    static QList<int> presentStrokeIndices(qreal progress, int count = strokeCount);
    // The title: the given one, else the progress as a whole percentage ("13%" for 0.125).
    static QString titleText(qreal progress, const std::optional<QString> &centerTitle = {});
    // The arc's extent in degrees, clockwise from twelve o'clock: 0 to 360.
    static qreal arcSweepDegrees(qreal progress);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_progress = 0;
    QColor m_auraColor;
    qreal m_size = 180;
    std::optional<QString> m_centerTitle;
    QString m_centerSubtitle;
};
