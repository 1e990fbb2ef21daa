#include "TamsoMac/Views/Stats/UsageCardHeader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/MacAuraIcon.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Helpers/AppFonts.h"

namespace {

constexpr int kTileSide = 44;
constexpr int kIconSide = 30;

// The glass square behind the icon.
class IconTile final : public QWidget
{
public:
    explicit IconTile(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(kTileSide, kTileSide);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        GlassPainting::paintFaintGlass(&painter, QRectF(rect()), 16, 0.18, 0.06, 0.15);
    }
};

} // namespace

UsageCardHeader::UsageCardHeader(const QString &icon, const QString &title, qreal subtitleOpacity, QWidget *parent)
    : QWidget(parent)
    , m_icon(nullptr)
    , m_title(new PlainLabel(QString(), appFont(QStringLiteral("Outfit-SemiBold"), 18), Qt::white,
                             Qt::AlignLeft | Qt::AlignVCenter))
    , m_subtitle(new PlainLabel(QString(), appFont(QStringLiteral("Outfit-Regular"), 14),
                                GlassPainting::white(subtitleOpacity), Qt::AlignLeft | Qt::AlignVCenter))
    , m_layout(new QHBoxLayout(this))
{
    auto *tile = new IconTile(this);
    m_icon = new MacAuraIcon(icon, 0, tile);
    m_icon->setGeometry((kTileSide - kIconSide) / 2, (kTileSide - kIconSide) / 2, kIconSide, kIconSide);

    m_title->setText(title);
    auto *texts = new QVBoxLayout();
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    m_layout->addWidget(tile, 0, Qt::AlignVCenter);
    m_layout->addLayout(texts, 0);
    m_layout->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

void UsageCardHeader::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
}

QString UsageCardHeader::subtitle() const
{
    return m_subtitle->text();
}

QString UsageCardHeader::title() const
{
    return m_title->text();
}

void UsageCardHeader::setStreak(qint64 streak)
{
    if (streak != m_icon->streak())
        m_icon->setStreak(streak);
}

void UsageCardHeader::setTrailing(QWidget *widget)
{
    m_layout->addWidget(widget, 0, Qt::AlignVCenter);
}
