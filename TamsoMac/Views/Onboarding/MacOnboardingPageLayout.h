#pragma once

#include <QList>

class QBoxLayout;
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

} // namespace MacOnboardingPageLayout
