#pragma once

#include <QStringList>

#include <array>
#include <vector>

#include "TamsoMac/Components/TextBlock.h"
#include "TamsoMac/Views/Onboarding/MacIntroSceneWidget.h"

class MacIntroPillButton;

// The token rules on one screen: a title, the three lines of the daily rule revealed one after the
// other (the latest one emphasised), and two cards naming what tokens buy. "got it" moves on.
class MacHowItWorksScene final : public MacIntroSceneWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacHowItWorksScene)

public:
    static constexpr qreal cardsMaxWidth = 520;
    static constexpr qreal cardMinHeight = 130;
    static constexpr qreal lineRise = 8;

    explicit MacHowItWorksScene(Action onContinue, QWidget *parent = nullptr);

    // The rule lines' keys, in order.
    static const QStringList &loopLines();

    // How rule line i looks with v lines revealed.
    struct LineStyle
    {
        QString font;
        qreal colorOpacity = 0;
        qreal opacity = 0;
        qreal offset = 0;

        bool operator==(const LineStyle &other) const = default;
    };
    static LineStyle lineStyle(int index, int visibleLines);

    int visibleLines() const { return m_visibleLines; }
    double titleOpacity() const { return m_titleOpacity.value(now()); }
    double cardsOpacity() const { return m_cardsOpacity.value(now()); }
    double ctaOpacity() const { return m_ctaOpacity.value(now()); }
    MacIntroPillButton *continueButton() const { return m_continue; }
    // Where rule line i and the two cards are laid out.
    QRectF lineRect(int index) const;
    QRectF cardRect(int index) const;
    // What card i holds, from the top of its icon disc to the foot of its subtitle.
    QRectF cardContentRect(int index) const;

protected:
    void runEntrance() override;
    void relayout() override;
    void paintEvent(QPaintEvent *event) override;
    QRect animatedArea(const AnimatedValue *value) const override;

private:
    struct Card
    {
        QString icon;
        TextBlock title;
        TextBlock subtitle;
        QRectF rect;
        // From the top of the disc to the foot of the subtitle.
        qreal contentHeight = 0;
    };

    void setVisibleLines(int count);
    void paintCard(QPainter &painter, const Card &card) const;

    int m_visibleLines = 0;
    AnimatedValue m_titleOpacity {0};
    AnimatedValue m_cardsOpacity {0};
    AnimatedValue m_ctaOpacity {0};
    // Per line: how far it has come in, and how emphasised it is.
    std::array<AnimatedValue, 3> m_lineShown;
    std::array<AnimatedValue, 3> m_lineEmphasis;

    MacIntroPillButton *m_continue;
    TextBlock m_title;
    // Each line in its plain and its emphasised face.
    std::vector<TextBlock> m_linesPlain;
    std::vector<TextBlock> m_linesStrong;
    TextBlock m_cardsLabel;
    std::array<Card, 2> m_cards;
    QPointF m_titleAt;
    std::array<QRectF, 3> m_lineRects;
    QPointF m_cardsLabelAt;
};
