#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <utility>

// The explainer of the soft card's doubling price: what each of the first four opens of a session
// costs at the chosen base cost. Shown as a popover under the button that asked for it, with a small
// arrow pointing at that button; a click anywhere else or Escape closes it.
class EscalatingInfoPopover final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EscalatingInfoPopover)

public:
    static constexpr int popoverWidth = 320;
    static constexpr int arrowHeight = 8;

    // The four rows: "1st open" … "4th open" with the cost × 1, 2, 4 and 8 as "%@ tokens".
    static QList<std::pair<QString, QString>> rows(qint64 cost);

    EscalatingInfoPopover(qint64 cost, const QColor &auraColor, QWidget *parent = nullptr);

    // Where the arrow's tip points, in the popover's coordinates along its top edge.
    void setArrowX(qreal x);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_arrowX = 40;
};
