#pragma once

#include <QPainterPath>

#include "TamsoMac/Components/TextBlock.h"
#include "TamsoMac/Models/MacTimeReport.h"
#include "TamsoMac/Views/Onboarding/MacIntroSceneWidget.h"

class MacIntroPillButton;

// The 60-day plan: a curve falling from today's hours a day to the plan's, drawn as it comes in,
// then what the plan gives back — hours a week and years of life — and "i'm in".
class MacProjectionScene final : public MacIntroSceneWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacProjectionScene)

public:
    static constexpr qreal graphMaxWidth = 520;
    static constexpr qreal graphHeight = 210;

    MacProjectionScene(const MacTimeReport &report, Action onContinue, QWidget *parent = nullptr);

    // Hours kept each week: the daily difference times 7, rounded (halves away from zero), at least 1.
    static qint64 hoursKeptPerWeek(const MacTimeReport &report);
    // Years kept over the years left, written with one decimal and a point ("4.1").
    static QString yearsKept(const MacTimeReport &report);

    // The plan graph in a space of w × h: the same curve for every report.
    struct Graph
    {
        QPointF start;
        QPointF end;
        QPointF control1;
        QPointF control2;
        // The area under the curve reaches down to here.
        qreal floor = 0;
        QPainterPath curve;
        QPainterPath area;
    };
    static Graph graph(const QSizeF &size);

    double headerOpacity() const { return m_headerOpacity.value(now()); }
    double graphProgress() const { return m_graphProgress.value(now()); }
    // The dots and value labels come in with the curve.
    double markOpacity() const { return m_markOpacity.value(now()); }
    double heroOpacity() const { return m_heroOpacity.value(now()); }
    double ctaOpacity() const { return m_ctaOpacity.value(now()); }
    MacIntroPillButton *continueButton() const { return m_continue; }
    QRectF graphRect() const { return m_graphRect; }
    QString weekText() const { return m_week.text(); }
    QString yearsText() const { return m_years.text(); }

protected:
    void runEntrance() override;
    void relayout() override;
    void paintEvent(QPaintEvent *event) override;
    QRect animatedArea(const AnimatedValue *value) const override;

private:
    void paintGraph(QPainter &painter);

    MacTimeReport m_report;
    AnimatedValue m_headerOpacity {0};
    AnimatedValue m_graphProgress {0};
    AnimatedValue m_markOpacity {0};
    AnimatedValue m_heroOpacity {0};
    AnimatedValue m_ctaOpacity {0};

    MacIntroPillButton *m_continue;
    TextBlock m_title;
    TextBlock m_subtitle;
    TextBlock m_week;
    TextBlock m_years;
    TextBlock m_basis;
    TextBlock m_currentLabel;
    TextBlock m_projectedLabel;
    TextBlock m_todayCaption;
    TextBlock m_dayCaption;
    QPointF m_titleAt;
    QPointF m_subtitleAt;
    QRectF m_graphRect;
    QPointF m_weekAt;
    QPointF m_yearsAt;
    QPointF m_basisAt;
    Graph m_graph;
};
