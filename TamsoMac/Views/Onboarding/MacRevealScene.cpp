#include "TamsoMac/Views/Onboarding/MacRevealScene.h"

#include <QPainter>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/TextFormat.h"
#include "TamsoMac/Views/Onboarding/MacIntroPillButton.h"

using Curve = AnimatedValue::Curve;
using GlassPainting::white;

namespace {

constexpr qreal kSidePadding = 40;
constexpr qreal kSpacing = 12;
constexpr qreal kReasonTop = 18;
constexpr qreal kReasonSpacing = 4;
constexpr qreal kClosingTop = 22;
constexpr qreal kGlowRadius = 10;

} // namespace

MacRevealScene::MacRevealScene(const MacTimeReport &report, Action onContinue, QWidget *parent)
    : MacIntroSceneWidget(parent)
    , m_report(report)
    , m_continue(MacIntroPillButton::forKey(QStringLiteral("show me how"), this))
    , m_figure({{appFont(QStringLiteral("InstrumentSerif-Regular"), 84), yearsFigure(report.yearsLost())},
                {appFont(QStringLiteral("InstrumentSerif-Italic"), 46), tamsoText(QStringLiteral(" years"))}})
    , m_remaining(TextBlock::plain(tamsoCountText(QStringLiteral("of nonstop scrolling over your next %lld year."),
                                                  QStringLiteral("of nonstop scrolling over your next %lld years."),
                                                  report.lifeYearsLeft()),
                                   appFont(QStringLiteral("Outfit-SemiBold"), 18)))
    , m_apps(TextBlock::plain(tamsoText(QStringLiteral("on %@. at current pace."), report.primaryAppsLabel()),
                              appFont(QStringLiteral("Outfit-Regular"), 14)))
    , m_closing({{appFont(QStringLiteral("Outfit-SemiBold"), 20), tamsoText(QStringLiteral("but it doesn't "))},
                 {appFont(QStringLiteral("InstrumentSerif-Italic"), 20), tamsoText(QStringLiteral("have to be."))}})
{
    setObjectName(QStringLiteral("MacRevealScene"));
    if (const std::optional<WhyReason> why = report.primaryWhy()) {
        m_headline = TextBlock::plain(revealHeadline(*why), appFont(QStringLiteral("InstrumentSerif-Italic"), 26));
        if (const QString line = report.drivenByLine(); !line.isEmpty())
            m_drivenBy = TextBlock::plain(line, appFont(QStringLiteral("Outfit-Regular"), 13));
    }
    m_continue->bindOpacity(&m_ctaOpacity);
    setBottomButton(m_continue, std::move(onContinue));
}

QString MacRevealScene::yearsFigure(double yearsLost)
{
    return fillFormat(QStringLiteral("%.1f"), {yearsLost});
}

void MacRevealScene::runEntrance()
{
    spring(m_statOpacity, 1, 0.7, 0.8);
    animate(m_remainingOpacity, 1, 0.6, Curve::easeOut, 0.8);
    animate(m_sublineOpacity, 1, 0.6, Curve::easeOut, 1.4);
    animate(m_whyOpacity, 1, 0.6, Curve::easeOut, 2.2);
    animate(m_bridgeOpacity, 1, 0.6, Curve::easeOut, 3.2);
    animate(m_ctaOpacity, 1, 0.6, Curve::easeOut, 3.2);
}

void MacRevealScene::relayout()
{
    const qreal w = width();
    const qreal column = std::min(columnMaxWidth, std::max<qreal>(1, w - 2 * kSidePadding));
    const QSizeF figure = m_figure.layout(column);
    const QSizeF remaining = m_remaining.layout(column);
    const QSizeF apps = m_apps.layout(column);
    const QSizeF headline = m_headline.layout(column);
    const QSizeF drivenBy = m_drivenBy.layout(column);
    const QSizeF closing = m_closing.layout(column);

    qreal content = figure.height() + kSpacing + remaining.height() + kSpacing + apps.height();
    qreal reason = 0;
    if (showsReason()) {
        reason = headline.height() + (m_drivenBy.isEmpty() ? 0 : kReasonSpacing + drivenBy.height());
        content += kSpacing + kReasonTop + reason;
    }
    content += kSpacing + kClosingTop + closing.height();

    const qreal buttonTop = placeBottomButton();

    const auto centred = [w](const QSizeF &size, qreal y) { return QPointF((w - size.width()) / 2, y); };
    qreal y = centredTop(buttonTop, content);
    m_figureAt = centred(figure, y);
    y += figure.height() + kSpacing;
    m_remainingAt = centred(remaining, y);
    y += remaining.height() + kSpacing;
    m_appsAt = centred(apps, y);
    y += apps.height();
    if (showsReason()) {
        y += kSpacing + kReasonTop;
        m_headlineAt = centred(headline, y);
        y += headline.height();
        if (!m_drivenBy.isEmpty()) {
            y += kReasonSpacing;
            m_drivenByAt = centred(drivenBy, y);
            y += drivenBy.height();
        }
    }
    y += kSpacing + kClosingTop;
    m_closingAt = centred(closing, y);

    if (showsReason())
        m_headlineGlow = m_headline.blurredImage(GlassPainting::withOpacity(AppColors::brandPrimary(), 0.4),
                                                 kGlowRadius, devicePixelRatioF());
}

void MacRevealScene::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto drawBlock = [&painter](const TextBlock &block, QPointF at, qreal opacity, const QBrush &brush) {
        if (opacity <= 0 || block.isEmpty())
            return;
        painter.setOpacity(std::min<qreal>(1, opacity));
        block.draw(&painter, at, brush);
    };
    drawBlock(m_figure, m_figureAt, statOpacity(), QColor(Qt::white));
    drawBlock(m_remaining, m_remainingAt, remainingOpacity(), white(0.85));
    drawBlock(m_apps, m_appsAt, sublineOpacity(), white(0.55));
    if (const qreal opacity = whyOpacity(); showsReason() && opacity > 0) {
        painter.setOpacity(opacity);
        const qreal margin = TextBlock::blurMargin(kGlowRadius);
        painter.drawImage(m_headlineAt - QPointF(margin, margin), m_headlineGlow);
        m_headline.draw(&painter, m_headlineAt,
                        m_headline.horizontalGradient(m_headlineAt, AppColors::brandPrimary(), Qt::white));
        drawBlock(m_drivenBy, m_drivenByAt, opacity, white(0.5));
    }
    drawBlock(m_closing, m_closingAt, bridgeOpacity(), QColor(Qt::white));
}

QRect MacRevealScene::animatedArea(const AnimatedValue *value) const
{
    const auto area
        = [](const TextBlock &text, QPointF at, qreal margin) { return around(QRectF(at, text.size()), margin); };
    if (value == &m_statOpacity)
        return area(m_figure, m_figureAt, 2);
    if (value == &m_remainingOpacity)
        return area(m_remaining, m_remainingAt, 1);
    if (value == &m_sublineOpacity)
        return area(m_apps, m_appsAt, 1);
    if (value == &m_whyOpacity)
        return area(m_headline, m_headlineAt, TextBlock::blurMargin(kGlowRadius)) | area(m_drivenBy, m_drivenByAt, 1);
    if (value == &m_bridgeOpacity)
        return area(m_closing, m_closingAt, 1);
    if (value == &m_ctaOpacity)
        return m_continue->geometry();
    return rect();
}
