#include "TamsoMac/Views/Onboarding/MacOnboardingPageLayout.h"

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace MacOnboardingPageLayout {

QVBoxLayout *build(QWidget *page, const QList<QWidget *> &buttons)
{
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(40, 0, 40, 36);
    column->setSpacing(22);
    column->addItem(new QSpacerItem(0, 12, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *hero = new QVBoxLayout;
    hero->setSpacing(18);
    column->addLayout(hero);
    column->addItem(new QSpacerItem(0, 12, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addStretch(1);
    for (QWidget *button : buttons)
        row->addWidget(button);
    row->addStretch(1);
    column->addLayout(row);
    return hero;
}

} // namespace MacOnboardingPageLayout
