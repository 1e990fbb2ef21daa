#pragma once

#include <QList>

#include <QColor>
#include <QRectF>

class QBoxLayout;
class QPainter;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace MacOnboardingPageLayout {

// The frame the welcome and ready pages share: a centred column 22 apart, 40 in from the sides, a
// hero column (18 apart) between two flexible spaces of at least 12, and a button row 12 apart with
// 36 below it. Returns the hero column for the page to fill.
QVBoxLayout *build(QWidget *page, const QList<QWidget *> &buttons);

// A vertical scroll area without frame, scroll bars or background, holding content at its width.
QScrollArea *quietScrollArea(QWidget *content, QWidget *parent);

// A rounded panel of the onboarding screens: a fill and a one-point rim along the same continuous
// corners, the rim drawn wholly inside the rectangle.
void paintPanel(QPainter *painter, const QRectF &rect, qreal radius, const QColor &fill, const QColor &rim);

} // namespace MacOnboardingPageLayout
