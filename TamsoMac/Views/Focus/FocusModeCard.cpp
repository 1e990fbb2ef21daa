#include "TamsoMac/Views/Focus/FocusModeCard.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"

using GlassPainting::white;
using GlassPainting::withOpacity;

namespace {

// The green of a mode in force, as the focus pill's dot has it.
const QColor kActiveGreen = QColor::fromRgbF(0.45f, 0.95f, 0.55f);

class BadgeDot final : public QWidget
{
public:
    BadgeDot()
    {
        setFixedSize(6, 6);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kActiveGreen);
        painter.drawEllipse(QRectF(rect()));
    }
};

} // namespace

FocusModeCard::FocusModeCard(const QString &title, const QString &icon, QWidget *parent)
    : QWidget(parent)
    , m_header(new QWidget(this))
    , m_icon(new SymbolView(icon, 12, white(0.7)))
    , m_badge(new QWidget)
    , m_content(new QVBoxLayout)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header->setAttribute(Qt::WA_TranslucentBackground);
    auto *band = new QHBoxLayout(m_header);
    band->setContentsMargins(18, 16, 18, 14);
    band->setSpacing(8);
    band->addWidget(m_icon, 0, Qt::AlignVCenter);
    band->addWidget(new PlainLabel(title, appFont(QStringLiteral("Outfit-SemiBold"), 12), Qt::white, Qt::AlignLeft), 0,
                    Qt::AlignVCenter);
    band->addStretch(1);
    m_badge->setAttribute(Qt::WA_TranslucentBackground);
    auto *badge = new QHBoxLayout(m_badge);
    badge->setContentsMargins(0, 0, 0, 0);
    badge->setSpacing(5);
    badge->addWidget(new BadgeDot, 0, Qt::AlignVCenter);
    badge->addWidget(
        new PlainLabel(tamsoText(QStringLiteral("active")), appFont(QStringLiteral("Outfit-SemiBold"), 11), white(0.7)),
        0, Qt::AlignVCenter);
    band->addWidget(m_badge, 0, Qt::AlignVCenter);
    column->addWidget(m_header);
    // The divider is painted by the card in this gap.
    column->addSpacing(1);

    m_content->setContentsMargins(contentPadding, contentPadding, contentPadding, contentPadding);
    m_content->setSpacing(contentSpacing);
    column->addLayout(m_content);
    refreshLook();
}

void FocusModeCard::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    refreshLook();
}

void FocusModeCard::setAuraColor(const QColor &color)
{
    if (m_auraColor == color)
        return;
    m_auraColor = color;
    refreshLook();
}

bool FocusModeCard::badgeShown() const
{
    return !m_badge->isHidden();
}

void FocusModeCard::refreshLook()
{
    m_icon->setColor(m_active ? m_auraColor : white(0.7));
    m_badge->setVisible(m_active);
    update();
}

void FocusModeCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    const QPainterPath shape = GlassPainting::continuousRoundedRect(area, cornerRadius);
    painter.fillPath(shape, white(0.02));

    const qreal bandBottom = m_header->geometry().bottom() + 1;
    QPainterPath band;
    band.addRect(QRectF(area.left(), area.top(), area.width(), bandBottom));
    painter.fillPath(shape.intersected(band), white(0.06));
    painter.fillRect(QRectF(area.left(), bandBottom, area.width(), 1),
                     m_active ? withOpacity(m_auraColor, 0.5) : white(0.25));

    const qreal width = m_active ? 1.5 : 1.0;
    const qreal inset = width / 2;
    painter.setPen(QPen(m_active ? withOpacity(m_auraColor, 0.6) : white(0.18), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(
        GlassPainting::continuousRoundedRect(area.adjusted(inset, inset, -inset, -inset), cornerRadius - inset));
}
