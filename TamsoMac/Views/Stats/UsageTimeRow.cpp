#include "TamsoMac/Views/Stats/UsageTimeRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/SegmentedProgressRing.h"
#include "TamsoMac/Components/TabularLabel.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Views/Stats/UsageDetailView.h"

UsageTimeRow::UsageTimeRow(const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_time(new TabularLabel(appFont(QStringLiteral("Outfit-Bold"), 28), Qt::white))
    , m_caption(new PlainLabel(QString(), appFont(QStringLiteral("Outfit-Medium"), 11), GlassPainting::white(0.4),
                               Qt::AlignLeft | Qt::AlignVCenter))
    , m_ring(new SegmentedProgressRing())
{
    m_caption->setText(caption);

    m_ring->setRingSize(180);
    m_ring->setCenterTitle(std::nullopt);
    m_ring->setCenterSubtitle(QStringLiteral("social-free"));

    auto *texts = new QVBoxLayout();
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    texts->addStretch(1);
    texts->addWidget(m_time);
    texts->addWidget(m_caption);
    texts->addStretch(1);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addLayout(texts, 1);
    layout->addWidget(m_ring, 0, Qt::AlignVCenter);
}

void UsageTimeRow::setSeconds(double seconds)
{
    m_time->setText(UsageDetailView::formatDuration(seconds));
}

void UsageTimeRow::setProgress(qreal progress)
{
    m_ring->setProgress(progress);
}

void UsageTimeRow::setRingColor(const QColor &color)
{
    m_ring->setAuraColor(color.redF(), color.greenF(), color.blueF());
}

QString UsageTimeRow::timeText() const
{
    return m_time->text();
}

QString UsageTimeRow::caption() const
{
    return m_caption->text();
}
