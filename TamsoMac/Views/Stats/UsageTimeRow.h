#pragma once

#include <QColor>
#include <QWidget>

class QLabel;
class SegmentedProgressRing;
class TabularLabel;

// A day's social time in large figures over its caption, beside the ring of the day's social-free share.
class UsageTimeRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UsageTimeRow)

public:
    explicit UsageTimeRow(const QString &caption, QWidget *parent = nullptr);

    void setSeconds(double seconds);
    void setProgress(qreal progress);
    void setRingColor(const QColor &color);

    QString timeText() const;
    QString caption() const;
    SegmentedProgressRing *ring() const { return m_ring; }

private:
    TabularLabel *m_time;
    QLabel *m_caption;
    SegmentedProgressRing *m_ring;
};
