#pragma once

#include <QRectF>
#include <QWidget>

// The folded row at the end of a usage list: the time of every entry too small or too far down the
// list for a row of its own, a stack of blank tiles for their icons, and how many they are.
class OtherPillRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OtherPillRow)

public:
    // How many tiles stand for count entries: one to three.
    static int tileCount(qint64 count);
    // Tile i of the stack in a square of side iconSize at the origin: each later tile smaller by 4 and
    // moved 3 to the right and 3 up, all centred on the square's centre before the move.
    static QRectF tileRect(int index, qreal iconSize);

    OtherPillRow(double totalSeconds, qint64 count, double maxSeconds, qreal barHeight, qreal iconSize,
                 QWidget *parent = nullptr);

    void setTimes(double totalSeconds, qint64 count, double maxSeconds);

    double totalSeconds() const { return m_totalSeconds; }
    qint64 count() const { return m_count; }
    double maxSeconds() const { return m_maxSeconds; }
    QRectF pillRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_totalSeconds;
    qint64 m_count;
    double m_maxSeconds;
    qreal m_barHeight;
    qreal m_iconSize;
};
