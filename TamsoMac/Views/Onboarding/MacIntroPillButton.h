#pragma once

#include <QAbstractButton>

class AnimatedValue;

// The continue button of the introduction's scenes: bold white text on a brand-coloured rounded
// rectangle, 44 points of padding at the sides and 12 above and below. A scene fades it in with its
// entrance; while it is fully transparent it takes no clicks, as nothing invisible should. Disabled,
// its fill turns to a faint white.
//
// The onboarding pages' buttons share its shape with 28 points at the sides, in two looks: primary
// (the same brand fill) and secondary (a faint white fill with a thin white rim, the text a little
// dimmer).
class MacIntroPillButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacIntroPillButton)

public:
    static constexpr qreal horizontalPadding = 44;
    static constexpr qreal verticalPadding = 12;
    static constexpr qreal cornerRadius = 12;
    static constexpr qreal fontSize = 15;
    static constexpr qreal pageHorizontalPadding = 28;

    enum class Look { pill, primary, secondary };

    // Shows the text as it stands.
    explicit MacIntroPillButton(const QString &text, QWidget *parent = nullptr);
    // Shows the screen text for a key in the current locale.
    static MacIntroPillButton *forKey(const QString &key, QWidget *parent = nullptr);
    // An onboarding page's button for a key, primary or secondary.
    static MacIntroPillButton *pageButton(const QString &key, Look look, QWidget *parent = nullptr);

    Look look() const { return m_look; }
    qreal sidePadding() const { return m_look == Look::pill ? horizontalPadding : pageHorizontalPadding; }

    // The button's opacity follows this value of its scene (fully opaque without one).
    void bindOpacity(const AnimatedValue *opacity);
    qreal opacity() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    const AnimatedValue *m_opacity = nullptr;
    Look m_look = Look::pill;
};
