#pragma once

#include <QWidget>

class QPainter;

// The quiet rounded panels of the focus windows: a faint white fill with a fainter white outline, for
// hints, summaries and detail cards that sit on the sheet without competing with it.
class FaintPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FaintPanel)

public:
    // An outline opacity of 0 draws no outline.
    FaintPanel(qreal cornerRadius, qreal fillOpacity, qreal outlineOpacity, QWidget *parent = nullptr);

    static void paint(QPainter *painter, const QRectF &rect, qreal cornerRadius, qreal fillOpacity,
                      qreal outlineOpacity);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_cornerRadius;
    qreal m_fillOpacity;
    qreal m_outlineOpacity;
};
