#include "TamsoMac/Views/Onboarding/MacOnboardingPageLayout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

#include "TamsoMac/Components/GlassPainting.h"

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

QScrollArea *quietScrollArea(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAttribute(Qt::WA_TranslucentBackground);
    scroll->viewport()->setAttribute(Qt::WA_TranslucentBackground);
    scroll->setWidget(content);
    // Set after setWidget(), which turns the fill on: a filled content widget hides what lies below it.
    content->setAttribute(Qt::WA_TranslucentBackground);
    content->setAutoFillBackground(false);
    return scroll;
}

void paintPanel(QPainter *painter, const QRectF &rect, qreal radius, const QColor &fill, const QColor &rim)
{
    painter->fillPath(GlassPainting::continuousRoundedRect(rect, radius), fill);
    painter->strokePath(GlassPainting::continuousRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5),
                        QPen(rim, 1));
}

} // namespace MacOnboardingPageLayout
