#include "TamsoMac/Views/Focus/FocusChipButton.h"

#include <QFontMetricsF>
#include <QPainter>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/NumberFormat.h"
#include "TamsoMac/Helpers/Symbol.h"

using GlassPainting::white;
using GlassPainting::withOpacity;

namespace {

constexpr qreal kCheckSide = 9;
constexpr qreal kCheckGap = 4;

QFont chipFont()
{
    return appFont(QStringLiteral("Outfit-SemiBold"), 13);
}

} // namespace

FocusChipButton::Look FocusChipButton::look(Kind kind, bool selected, bool modeActive, const QColor &auraColor)
{
    Look look;
    if (kind == Kind::text) {
        look.fill = selected ? withOpacity(auraColor, 0.85) : white(0.10);
        look.foreground = Qt::white;
        return look;
    }
    look.foreground = selected ? QColor(Qt::white) : white(0.7);
    if (selected && modeActive) {
        look.fill = withOpacity(auraColor, 0.85);
    } else if (selected) {
        look.fill = white(0.10);
        look.outline = auraColor;
        look.outlineWidth = 2;
        look.checkmark = true;
    } else {
        look.fill = white(0.10);
    }
    return look;
}

FocusChipButton::FocusChipButton(qint64 amount, QWidget *parent)
    : QAbstractButton(parent)
    , m_kind(Kind::amount)
{
    setAmount(amount);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

FocusChipButton::FocusChipButton(const QString &text, QWidget *parent)
    : QAbstractButton(parent)
    , m_kind(Kind::text)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FocusChipButton::setAmount(qint64 amount)
{
    if (m_amount == amount)
        return;
    m_amount = amount;
    setText(thinSpaced(amount));
    update();
}

void FocusChipButton::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void FocusChipButton::setModeActive(bool modeActive)
{
    if (m_modeActive == modeActive)
        return;
    m_modeActive = modeActive;
    update();
}

void FocusChipButton::setAuraColor(const QColor &color)
{
    if (m_auraColor == color)
        return;
    m_auraColor = color;
    update();
}

void FocusChipButton::setDimmed(bool dimmed)
{
    if (m_dimmed == dimmed)
        return;
    m_dimmed = dimmed;
    setCursor(dimmed ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

QSize FocusChipButton::sizeHint() const
{
    const qreal textWidth = QFontMetricsF(chipFont()).horizontalAdvance(text());
    return QSize(int(std::ceil(textWidth + kCheckSide + kCheckGap + 12)), chipHeight);
}

QSize FocusChipButton::minimumSizeHint() const
{
    return QSize(24, chipHeight);
}

void FocusChipButton::paintEvent(QPaintEvent *)
{
    const Look l = currentLook();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_dimmed)
        painter.setOpacity(dimmedOpacity);
    const QRectF area(rect());
    const QPainterPath shape = GlassPainting::continuousRoundedRect(area, cornerRadius);
    painter.fillPath(shape, isDown() && !m_dimmed ? withOpacity(l.fill, 1.5) : l.fill);
    if (l.outlineWidth > 0) {
        const qreal inset = l.outlineWidth / 2;
        painter.setPen(QPen(l.outline, l.outlineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(
            GlassPainting::continuousRoundedRect(area.adjusted(inset, inset, -inset, -inset), cornerRadius - inset));
    }

    const QFont font = chipFont();
    const QFontMetricsF metrics(font);
    const qreal textWidth = metrics.horizontalAdvance(text());
    const qreal check = l.checkmark ? kCheckSide + kCheckGap : 0;
    const qreal left = area.center().x() - (check + textWidth) / 2;
    if (l.checkmark)
        Symbol::paint(&painter, QRectF(left, area.center().y() - kCheckSide / 2, kCheckSide, kCheckSide),
                      QStringLiteral("checkmark"), l.foreground);
    painter.setFont(font);
    painter.setPen(l.foreground);
    painter.drawText(QRectF(left + check, area.top(), textWidth + 1, area.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text());
}
