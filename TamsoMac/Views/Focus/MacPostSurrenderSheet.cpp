#include "TamsoMac/Views/Focus/MacPostSurrenderSheet.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/NumberFormat.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Views/Focus/SummaryDetailRow.h"
#include "TamsoMac/Views/Focus/SummaryDetailsCard.h"
#include "TamsoMac/Views/Focus/SummaryPanel.h"

using GlassPainting::white;

namespace {

// How far the session got: a full faint circle and, over it, the share held in the aura colour,
// clockwise from the top, with the percentage in the middle.
class ProgressRing final : public QWidget
{
public:
    explicit ProgressRing(double fraction)
        : m_fraction(std::clamp(std::isfinite(fraction) ? fraction : 0.0, 0.0, 1.0))
    {
        setFixedSize(128, 128);
        setAttribute(Qt::WA_TranslucentBackground);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addStretch(1);
        column->addWidget(new PlainLabel(MacPostSurrenderSheet::percentText(fraction),
                                         appFont(QStringLiteral("Outfit-Bold"), 32), Qt::white));
        column->addWidget(new PlainLabel(tamsoText(QStringLiteral("of the way")),
                                         appFont(QStringLiteral("Outfit-Regular"), 11), white(0.5)));
        column->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF ring = QRectF(rect()).adjusted(5, 5, -5, -5);
        painter.setPen(QPen(white(0.08), 10));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ring);
        if (m_fraction <= 0)
            return;
        QPen arc(SessionSummarySheet::summaryAuraColor(), 10);
        arc.setCapStyle(Qt::RoundCap);
        painter.setPen(arc);
        // Qt counts anticlockwise from three o'clock in sixteenths of a degree.
        painter.drawArc(ring, 90 * 16, -int(std::round(m_fraction * 360 * 16)));
    }

private:
    double m_fraction;
};

} // namespace

const QColor MacPostSurrenderSheet::hardGlowColor = Qt::white;

QString MacPostSurrenderSheet::percentText(double progressFraction)
{
    const double fraction = std::isfinite(progressFraction) ? std::clamp(progressFraction, 0.0, 1.0) : 0.0;
    return QString::number(qint64(std::round(fraction * 100))) + QStringLiteral("%");
}

QString MacPostSurrenderSheet::lossTitle(const HardSurrenderSummary &summary)
{
    return tamsoText(QStringLiteral("%@ tokens gone"), thinSpaced(summary.stakedLost));
}

MacPostSurrenderSheet::MacPostSurrenderSheet(const HardSurrenderSummary &summary, std::function<void()> onClose,
                                             QWidget *parent)
    : SessionSummarySheet(
        {{appFont(QStringLiteral("InstrumentSerif-Regular"), 28), tamsoText(QStringLiteral("you stepped "))},
         {appFont(QStringLiteral("InstrumentSerif-Italic"), 28), tamsoText(QStringLiteral("back"))}},
        tamsoText(QStringLiteral("that took honesty")), QStringLiteral("icon_hard_surrender"), hardGlowColor,
        std::move(onClose), parent)
    , m_summary(summary)
{
    setObjectName(QStringLiteral("MacPostSurrenderSheet"));

    auto *progress = new SummaryPanel(SummaryPanel::Kind::progress);
    auto *column = new QVBoxLayout(progress);
    column->setContentsMargins(18, 20, 18, 20);
    column->setSpacing(14);
    column->addWidget(new ProgressRing(summary.progressFraction()), 0, Qt::AlignHCenter);
    auto *held = new PlainLabel(tamsoText(QStringLiteral("you held for %@"), summary.heldForString()),
                                appFont(QStringLiteral("Outfit-SemiBold"), 16), Qt::white);
    held->setContentsMargins(8, 0, 8, 0);
    held->setWordWrap(true);
    column->addWidget(held);
    addSection(progress);

    addSection(new SummaryDetailsCard(
        {new SummaryDetailRow(QStringLiteral("circle.circle.fill"), lossTitle(summary),
                              tamsoText(QStringLiteral("that was the cost of this session"))),
         new SummaryDetailRow(QStringLiteral("arrow.clockwise"), tamsoText(QStringLiteral("try again anytime")),
                              tamsoText(QStringLiteral("start fresh whenever you're ready")))}));
}
