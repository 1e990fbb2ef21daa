#include "TamsoMac/Views/Onboarding/MacProjectionScene.h"

#include <QPainter>

#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Views/Onboarding/MacIntroPillButton.h"

using Curve = AnimatedValue::Curve;
using GlassPainting::white;
using GlassPainting::withOpacity;

namespace {

constexpr qreal kSidePadding = 40;
constexpr qreal kTitleSpacing = 6;
constexpr qreal kGraphTop = 32;
constexpr qreal kHeroTop = 30;
constexpr qreal kHeroSpacing = 8;
constexpr qreal kInset = 30;
constexpr qreal kDot = 9;
constexpr qreal kLabelRise = 18;

// A text centred on a point.
void drawCentred(QPainter &painter, const TextBlock &text, QPointF centre, const QBrush &brush)
{
    text.draw(&painter, centre - QPointF(text.size().width() / 2, text.size().height() / 2), brush);
}

} // namespace

MacProjectionScene::MacProjectionScene(const MacTimeReport &report, Action onContinue, QWidget *parent)
    : MacIntroSceneWidget(parent)
    , m_report(report)
    , m_continue(MacIntroPillButton::forKey(QStringLiteral("i'm in"), this))
    , m_title({{appFont(QStringLiteral("Outfit-Bold"), 28), tamsoText(QStringLiteral("your 60-day plan."))}})
    , m_subtitle(TextBlock::plain(tamsoText(QStringLiteral("with tamso.")),
                                  appFont(QStringLiteral("InstrumentSerif-Italic"), 22)))
    , m_week(TextBlock::plain(tamsoCountText(QStringLiteral("you keep: %lld hour / week"),
                                             QStringLiteral("you keep: %lld hours / week"), hoursKeptPerWeek(report)),
                              appFont(QStringLiteral("Outfit-Bold"), 24)))
    , m_years(TextBlock::plain(tamsoText(QStringLiteral("that's %@ years of your life."), yearsKept(report)),
                               appFont(QStringLiteral("Outfit-Regular"), 15)))
    , m_basis(TextBlock::plain(tamsoText(QStringLiteral("based on consistent use.")),
                               appFont(QStringLiteral("Outfit-Regular"), 12)))
    , m_currentLabel(TextBlock::plain(MacTimeReport::formatHoursShort(report.currentHoursPerDay()),
                                      appFont(QStringLiteral("Outfit-Bold"), 13)))
    , m_projectedLabel(TextBlock::plain(MacTimeReport::formatHoursShort(report.projectedHoursPerDay()),
                                        appFont(QStringLiteral("Outfit-Bold"), 13)))
    , m_todayCaption(TextBlock::plain(tamsoText(QStringLiteral("today")), appFont(QStringLiteral("Outfit-Medium"), 11)))
    , m_dayCaption(TextBlock::plain(tamsoText(QStringLiteral("day 60")), appFont(QStringLiteral("Outfit-Medium"), 11)))
{
    setObjectName(QStringLiteral("MacProjectionScene"));
    m_continue->bindOpacity(&m_ctaOpacity);
    setBottomButton(m_continue, std::move(onContinue));
}

qint64 MacProjectionScene::hoursKeptPerWeek(const MacTimeReport &report)
{
    const double perWeek = (report.currentHoursPerDay() - report.projectedHoursPerDay()) * 7;
    // llround rounds halves away from zero; anything below one hour still shows one.
    return std::max<qint64>(1, std::isfinite(perWeek) ? std::llround(perWeek) : 1);
}

QString MacProjectionScene::yearsKept(const MacTimeReport &report)
{
    const double d = report.currentHoursPerDay() - report.projectedHoursPerDay();
    return fillFormat(QStringLiteral("%.1f"), {std::max(d, 0.0) * double(report.lifeYearsLeft()) / 24});
}

MacProjectionScene::Graph MacProjectionScene::graph(const QSizeF &size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    Graph g;
    g.start = QPointF(kInset, 0.18 * h);
    g.end = QPointF(w - kInset, 0.72 * h);
    g.control1 = QPointF(0.45 * w, 0.18 * h);
    g.control2 = QPointF(0.55 * w, 0.72 * h);
    g.floor = h - 14;
    g.curve.moveTo(g.start);
    g.curve.cubicTo(g.control1, g.control2, g.end);
    g.area = g.curve;
    g.area.lineTo(w - kInset, g.floor);
    g.area.lineTo(kInset, g.floor);
    g.area.closeSubpath();
    return g;
}

void MacProjectionScene::runEntrance()
{
    animate(m_headerOpacity, 1, 0.5, Curve::easeOut);
    animate(m_graphProgress, 1, 1.4, Curve::easeInOut, 0.5);
    animate(m_markOpacity, 1, 1.4, Curve::easeInOut, 0.5);
    animate(m_heroOpacity, 1, 0.6, Curve::easeOut, 1.9);
    animate(m_ctaOpacity, 1, 0.6, Curve::easeOut, 2.4);
}

void MacProjectionScene::relayout()
{
    const qreal w = width();
    const qreal column = std::max<qreal>(1, w - 2 * kSidePadding);
    const QSizeF title = m_title.layout(column);
    const QSizeF subtitle = m_subtitle.layout(column);
    const QSizeF week = m_week.layout(column);
    const QSizeF years = m_years.layout(column);
    const QSizeF basis = m_basis.layout(column);
    for (TextBlock *label : {&m_currentLabel, &m_projectedLabel, &m_todayCaption, &m_dayCaption})
        label->layout();

    const qreal graphWidth = std::min(graphMaxWidth, column);
    const qreal content = title.height() + kTitleSpacing + subtitle.height() + kGraphTop + graphHeight + kHeroTop
        + week.height() + kHeroSpacing + years.height() + kHeroSpacing + basis.height();

    const qreal buttonTop = placeBottomButton();

    const auto centred = [w](const QSizeF &size, qreal y) { return QPointF((w - size.width()) / 2, y); };
    qreal y = centredTop(buttonTop, content);
    m_titleAt = centred(title, y);
    y += title.height() + kTitleSpacing;
    m_subtitleAt = centred(subtitle, y);
    y += subtitle.height() + kGraphTop;
    m_graphRect = QRectF((w - graphWidth) / 2, y, graphWidth, graphHeight);
    m_graph = graph(m_graphRect.size());
    y += graphHeight + kHeroTop;
    m_weekAt = centred(week, y);
    y += week.height() + kHeroSpacing;
    m_yearsAt = centred(years, y);
    y += years.height() + kHeroSpacing;
    m_basisAt = centred(basis, y);
}

void MacProjectionScene::paintGraph(QPainter &painter)
{
    const qreal w = m_graphRect.width();
    const qreal h = m_graphRect.height();
    const QColor &brand = AppColors::brandPrimary();
    painter.save();
    painter.translate(m_graphRect.topLeft());

    const qreal progress = std::clamp(graphProgress(), 0.0, 1.0);
    if (progress > 0) {
        painter.setOpacity(progress);
        QLinearGradient shade(0, 0, 0, h);
        shade.setColorAt(0, withOpacity(brand, 0.18));
        shade.setColorAt(1, withOpacity(brand, 0));
        painter.fillPath(m_graph.area, shade);

        // The curve drawn from its start to the part of its length reached so far.
        painter.setOpacity(1);
        QPainterPath drawn;
        drawn.moveTo(m_graph.start);
        constexpr int steps = 120;
        const int reached = int(std::ceil(steps * progress));
        for (int i = 1; i <= reached; ++i)
            drawn.lineTo(m_graph.curve.pointAtPercent(std::min(progress, qreal(i) / steps)));
        QLinearGradient stroke(0, 0, w, 0);
        stroke.setColorAt(0, white(0.55));
        stroke.setColorAt(1, brand);
        QPen pen(QBrush(stroke), 3, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(drawn);
    }

    // Marks at each end, with the figures above them; they come in together with the curve.
    if (const qreal marks = std::clamp(markOpacity(), 0.0, 1.0); marks > 0) {
        painter.setOpacity(marks);
        painter.setPen(Qt::NoPen);
        painter.setBrush(white(0.7));
        painter.drawEllipse(m_graph.start, kDot / 2, kDot / 2);
        drawCentred(painter, m_currentLabel, m_graph.start - QPointF(0, kLabelRise), QColor(Qt::white));
        painter.setBrush(brand);
        painter.drawEllipse(m_graph.end, kDot / 2, kDot / 2);
        drawCentred(painter, m_projectedLabel, m_graph.end - QPointF(0, kLabelRise), brand);
    }

    painter.setOpacity(1);
    drawCentred(painter, m_todayCaption, QPointF(kInset, h - 4), white(0.45));
    drawCentred(painter, m_dayCaption, QPointF(w - kInset, h - 4), white(0.45));
    painter.restore();
}

void MacProjectionScene::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (const qreal opacity = headerOpacity(); opacity > 0) {
        painter.setOpacity(opacity);
        m_title.draw(&painter, m_titleAt, QColor(Qt::white));
        m_subtitle.draw(&painter, m_subtitleAt, AppColors::brandPrimary());
    }
    painter.setOpacity(1);
    paintGraph(painter);
    if (const qreal opacity = heroOpacity(); opacity > 0) {
        painter.setOpacity(opacity);
        m_week.draw(&painter, m_weekAt, QColor(Qt::white));
        m_years.draw(&painter, m_yearsAt, AppColors::brandPrimary());
        m_basis.draw(&painter, m_basisAt, white(0.4));
    }
}

QRect MacProjectionScene::animatedArea(const AnimatedValue *value) const
{
    if (value == &m_headerOpacity)
        return around(QRectF(m_titleAt, m_title.size()), 1) | around(QRectF(m_subtitleAt, m_subtitle.size()), 1);
    if (value == &m_graphProgress || value == &m_markOpacity)
        return around(m_graphRect, 24);
    if (value == &m_heroOpacity)
        return around(QRectF(m_weekAt, m_week.size()), 1) | around(QRectF(m_yearsAt, m_years.size()), 1)
            | around(QRectF(m_basisAt, m_basis.size()), 1);
    if (value == &m_ctaOpacity)
        return m_continue->geometry();
    return rect();
}
