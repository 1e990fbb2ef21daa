#include "TamsoMac/Views/Onboarding/MacIntroPillButton.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Components/AnimatedValue.h"
#include "TamsoMac/Components/FrameTicker.h"
#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"

MacIntroPillButton::MacIntroPillButton(const QString &text, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(text);
    setFont(appFont(QStringLiteral("Outfit-Bold"), fontSize));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

MacIntroPillButton *MacIntroPillButton::forKey(const QString &key, QWidget *parent)
{
    return new MacIntroPillButton(tamsoText(key), parent);
}

MacIntroPillButton *MacIntroPillButton::pageButton(const QString &key, Look look, QWidget *parent)
{
    auto *button = new MacIntroPillButton(tamsoText(key), parent);
    button->m_look = look;
    return button;
}

void MacIntroPillButton::bindOpacity(const AnimatedValue *opacity)
{
    m_opacity = opacity;
    update();
}

qreal MacIntroPillButton::opacity() const
{
    return m_opacity ? std::clamp(m_opacity->value(FrameTicker::monotonicSeconds()), 0.0, 1.0) : 1.0;
}

QSize MacIntroPillButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()) + 2 * sidePadding())),
                 int(std::ceil(metrics.height() + 2 * verticalPadding)));
}

bool MacIntroPillButton::hitButton(const QPoint &pos) const
{
    return opacity() > 0 && QAbstractButton::hitButton(pos);
}

void MacIntroPillButton::paintEvent(QPaintEvent *)
{
    const qreal alpha = opacity();
    if (alpha <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pressed button dims a little, as a plain button does under the pointer.
    painter.setOpacity(alpha * (isDown() ? 0.75 : 1.0));
    const QPainterPath shape = GlassPainting::continuousRoundedRect(QRectF(rect()), cornerRadius);
    if (m_look == Look::secondary) {
        painter.fillPath(shape, GlassPainting::white(0.10));
        // The rim sits half a pixel in, so its whole width shows inside the button.
        const QPainterPath rim
            = GlassPainting::continuousRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5);
        painter.strokePath(rim, QPen(GlassPainting::white(0.25), 1));
    } else {
        painter.fillPath(shape, isEnabled() ? AppColors::brandPrimary() : GlassPainting::white(0.12));
    }
    painter.setFont(font());
    painter.setPen(m_look == Look::secondary ? GlassPainting::white(0.85) : QColor(Qt::white));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}
