#include "TamsoMac/Views/Stats/TokenPill.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/NumberFormat.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Helpers/TabularDigits.h"

namespace {

constexpr qreal kPadX = 14;
constexpr qreal kPadY = 10;
constexpr qreal kSymbol = 18;
constexpr qreal kGap = 6;

QFont figureFont()
{
    return appFont(QStringLiteral("Outfit-Bold"), 20);
}

} // namespace

TokenPill::TokenPill(QWidget *parent)
    : QWidget(parent)
    , m_auraColor(AppColors::brandPrimary())
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TokenPill::setTokens(qint64 tokens)
{
    if (tokens == m_tokens)
        return;
    m_tokens = tokens;
    setAccessibleName(text());
    updateGeometry();
    update();
}

void TokenPill::setAuraColor(const QColor &color)
{
    m_auraColor = color;
    update();
}

QString TokenPill::text() const
{
    return thinSpaced(m_tokens);
}

QSize TokenPill::sizeHint() const
{
    const QFontMetricsF metrics(figureFont());
    const qreal width = kPadX + kSymbol + kGap + TabularDigits::width(metrics, text()) + kPadX;
    const qreal height = kPadY + std::max(kSymbol, metrics.height()) + kPadY;
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void TokenPill::paintEvent(QPaintEvent *)
{
    using namespace GlassPainting;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = continuousRoundedRect(box, 16);
    painter.fillPath(shape, diagonalGradient(box, {white(0.12), white(0.04)}));
    painter.strokePath(shape, QPen(QBrush(diagonalGradient(box, {white(0.25), white(0.08)})), 1));

    const QFontMetricsF metrics(figureFont());
    const qreal contentWidth = kSymbol + kGap + TabularDigits::width(metrics, text());
    const qreal left = (width() - contentWidth) / 2;
    Symbol::paint(&painter, QRectF(left, (height() - kSymbol) / 2, kSymbol, kSymbol), QStringLiteral("pause.circle"),
                  m_auraColor);
    painter.setFont(figureFont());
    painter.setPen(Qt::white);
    const qreal top = (height() - metrics.height()) / 2;
    TabularDigits::draw(painter, metrics, QPointF(left + kSymbol + kGap, top + metrics.ascent()), text());
}
