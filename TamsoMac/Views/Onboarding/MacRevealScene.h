#pragma once

#include <QImage>

#include "TamsoMac/Components/TextBlock.h"
#include "TamsoMac/Models/MacTimeReport.h"
#include "TamsoMac/Views/Onboarding/MacIntroSceneWidget.h"

class MacIntroPillButton;

// The personal time report: the years of life today's screen time adds up to, over how many years,
// in which apps, the first reason with its "driven by" line, and a turn towards the plan. Each part
// fades in after the one before.
class MacRevealScene final : public MacIntroSceneWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacRevealScene)

public:
    static constexpr qreal columnMaxWidth = 560;

    MacRevealScene(const MacTimeReport &report, Action onContinue, QWidget *parent = nullptr);

    const MacTimeReport &report() const { return m_report; }
    // The years figure as written: one decimal, always with a point.
    static QString yearsFigure(double yearsLost);

    // The texts as shown; the reason texts are empty when the report has no first reason.
    QString figureText() const { return m_figure.text(); }
    QString remainingText() const { return m_remaining.text(); }
    QString appsText() const { return m_apps.text(); }
    bool showsReason() const { return !m_headline.isEmpty(); }
    QString headlineText() const { return m_headline.text(); }
    QString drivenByText() const { return m_drivenBy.text(); }
    // The top of the closing line (laid out), for the spacing checks.
    qreal closingTop() const { return m_closingAt.y(); }
    qreal appsBottom() const { return m_appsAt.y() + m_apps.size().height(); }

    double statOpacity() const { return m_statOpacity.value(now()); }
    double remainingOpacity() const { return m_remainingOpacity.value(now()); }
    double sublineOpacity() const { return m_sublineOpacity.value(now()); }
    double whyOpacity() const { return m_whyOpacity.value(now()); }
    double bridgeOpacity() const { return m_bridgeOpacity.value(now()); }
    double ctaOpacity() const { return m_ctaOpacity.value(now()); }
    MacIntroPillButton *continueButton() const { return m_continue; }

protected:
    void runEntrance() override;
    void relayout() override;
    void paintEvent(QPaintEvent *event) override;
    QRect animatedArea(const AnimatedValue *value) const override;

private:
    MacTimeReport m_report;
    AnimatedValue m_statOpacity {0};
    AnimatedValue m_remainingOpacity {0};
    AnimatedValue m_sublineOpacity {0};
    AnimatedValue m_whyOpacity {0};
    AnimatedValue m_bridgeOpacity {0};
    AnimatedValue m_ctaOpacity {0};

    MacIntroPillButton *m_continue;
    TextBlock m_figure;
    TextBlock m_remaining;
    TextBlock m_apps;
    TextBlock m_headline;
    TextBlock m_drivenBy;
    TextBlock m_closing;
    QPointF m_figureAt;
    QPointF m_remainingAt;
    QPointF m_appsAt;
    QPointF m_headlineAt;
    QPointF m_drivenByAt;
    QPointF m_closingAt;
    QImage m_headlineGlow;
};
