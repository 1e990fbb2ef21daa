#include "TamsoMac/Views/Focus/EscalatingInfoPopover.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/NumberFormat.h"
#include "TamsoMac/Helpers/Saturating.h"
#include "TamsoMac/Helpers/TextFormat.h"

using GlassPainting::white;

namespace {

constexpr qreal kCorner = 12;

} // namespace

QList<std::pair<QString, QString>> EscalatingInfoPopover::rows(qint64 cost)
{
    const QStringList labels = {QStringLiteral("1st open"), QStringLiteral("2nd open"), QStringLiteral("3rd open"),
                                QStringLiteral("4th open")};
    QList<std::pair<QString, QString>> result;
    qint64 factor = 1;
    for (const QString &label : labels) {
        result.append(
            {tamsoText(label), tamsoText(QStringLiteral("%@ tokens"), thinSpaced(Saturating::multiply(cost, factor)))});
        factor *= 2;
    }
    return result;
}

EscalatingInfoPopover::EscalatingInfoPopover(qint64 cost, const QColor &auraColor, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(popoverWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18 + arrowHeight, 18, 18);
    column->setSpacing(10);
    column->addWidget(new PlainLabel(tamsoText(QStringLiteral("escalating cost")),
                                     appFont(QStringLiteral("Outfit-Bold"), 15), Qt::white,
                                     Qt::AlignLeft | Qt::AlignVCenter));
    auto *explanation = new PlainLabel(
        tamsoText(
            QStringLiteral("each open during a session doubles the cost. a new session starts back at the base cost.")),
        appFont(QStringLiteral("Outfit-Regular"), 13), white(0.7), Qt::AlignLeft | Qt::AlignVCenter);
    explanation->setWordWrap(true);
    column->addWidget(explanation);

    auto *table = new QVBoxLayout;
    table->setContentsMargins(0, 0, 0, 0);
    table->setSpacing(4);
    for (const auto &[label, price] : rows(cost)) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new PlainLabel(label, appFont(QStringLiteral("Outfit-Regular"), 13), Qt::white,
                                      Qt::AlignLeft | Qt::AlignVCenter));
        row->addStretch(1);
        row->addWidget(new PlainLabel(price, appFont(QStringLiteral("Outfit-SemiBold"), 13), auraColor,
                                      Qt::AlignRight | Qt::AlignVCenter));
        table->addLayout(row);
    }
    column->addLayout(table);

    auto *closing
        = new PlainLabel(tamsoText(QStringLiteral("the more you open, the more it costs — so each decision counts.")),
                         appFont(QStringLiteral("Outfit-Regular"), 12), white(0.5), Qt::AlignLeft | Qt::AlignVCenter);
    closing->setWordWrap(true);
    closing->setContentsMargins(0, 2, 0, 0);
    column->addWidget(closing);
}

void EscalatingInfoPopover::setArrowX(qreal x)
{
    m_arrowX = x;
    update();
}

void EscalatingInfoPopover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).adjusted(0.5, arrowHeight + 0.5, -0.5, -0.5);
    QPainterPath shape = GlassPainting::continuousRoundedRect(body, kCorner);
    const qreal tipX = std::clamp(m_arrowX, body.left() + kCorner + arrowHeight, body.right() - kCorner - arrowHeight);
    QPainterPath arrow;
    arrow.moveTo(tipX - arrowHeight, body.top() + 1);
    arrow.lineTo(tipX, 0.5);
    arrow.lineTo(tipX + arrowHeight, body.top() + 1);
    arrow.closeSubpath();
    shape = shape.united(arrow);
    painter.fillPath(shape, QColor::fromRgbF(0.13f, 0.14f, 0.19f, 0.98f));
    painter.setPen(QPen(white(0.12), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}
