#pragma once

#include <QList>

class QBoxLayout;
class QVBoxLayout;
class QWidget;

namespace MacOnboardingPageLayout {

// The frame the welcome and ready pages share: a centred column 22 apart, 40 in from the sides, a
// hero column (18 apart) between two flexible spaces of at least 12, and a button row 12 apart with
// 36 below it. Returns the hero column for the page to fill.
QVBoxLayout *build(QWidget *page, const QList<QWidget *> &buttons);

} // namespace MacOnboardingPageLayout
