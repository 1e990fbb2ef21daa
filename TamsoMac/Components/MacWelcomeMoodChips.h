#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include "TamsoMac/Components/FrameTicker.h"
#include "TamsoMac/Models/MacAvatarFrame.h"

class QAbstractButton;
class QVariantAnimation;

// The four demo chips of the tutorial's mood step ("30m", "1.5h", "3h", "5h"), each showing the
// avatar's face for that much scrolling. A chip tried once stays filled, turning so over a fifth of
// a second; untried chips breathe their border until tried. The chips act only while the tutorial is
// at its mood step.
class MacWelcomeMoodChips final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacWelcomeMoodChips)

public:
    struct Chip
    {
        QString label;
        MacAvatarFrame mood;
    };
    static const QList<Chip> &chips();

    static constexpr int spacing = 8;
    static constexpr qreal pulseLow = 0.15;
    static constexpr qreal pulseHigh = 0.7;
    // One breath from low to high; it then runs back.
    static constexpr double pulseHalfPeriod = 0.9;
    // A chip turning tried (fill, text and border together), eased in and out.
    static constexpr double triedFadeSeconds = 0.2;
    // What a tap changes beyond the chips (the avatar's face and words) is animated over this long,
    // eased in and out, by whoever shows it; moodTapped says when.
    static constexpr double tapAnimationSeconds = 0.4;

    explicit MacWelcomeMoodChips(const QColor &accent, QWidget *parent = nullptr);

    QColor accent() const { return m_accent; }
    QAbstractButton *chipButton(MacAvatarFrame mood) const;

    // The border of an untried chip at a point of its breath (0 low, 1 high); a tried chip has none.
    static qreal borderOpacity(bool tried, qreal pulse);
    // The breath t seconds after it began: eased from low to high and back, for ever.
    static qreal pulseAt(double seconds);
    // The current breath, 0...1.
    qreal pulse() const { return m_pulse; }
    // How far a chip's look has gone from untried (0) to tried (1) t seconds after it changed.
    static qreal triedAmount(bool tried, double secondsSinceChange);
    qreal triedAmount(MacAvatarFrame mood) const;

signals:
    // A tap chose a mood for the avatar (the tutorial model has it already).
    void moodTapped(MacAvatarFrame mood);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void chipClicked(MacAvatarFrame mood);
    void triedMoodsChanged();
    void tick();

    QColor m_accent;
    QList<QAbstractButton *> m_buttons;
    QVariantAnimation *m_pulseAnimation;
    qreal m_pulse = 0;
    FrameTicker m_ticker;
};
