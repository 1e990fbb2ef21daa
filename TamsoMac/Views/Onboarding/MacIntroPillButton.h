#pragma once

#include <QAbstractButton>

class AnimatedValue;

// The continue button of the introduction's scenes: bold white text on a brand-coloured rounded
// rectangle, 44 points of padding at the sides and 12 above and below. A scene fades it in with its
// entrance; while it is fully transparent it takes no clicks, as nothing invisible should. Disabled,
// its fill turns to a faint white.
class MacIntroPillButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacIntroPillButton)

public:
    static constexpr qreal horizontalPadding = 44;
    static constexpr qreal verticalPadding = 12;
    static constexpr qreal cornerRadius = 12;
    static constexpr qreal fontSize = 15;

    // Shows the text as it stands.
    explicit MacIntroPillButton(const QString &text, QWidget *parent = nullptr);
    // Shows the screen text for a key in the current locale.
    static MacIntroPillButton *forKey(const QString &key, QWidget *parent = nullptr);

    // The button's opacity follows this value of its scene (fully opaque without one).
    void bindOpacity(const AnimatedValue *opacity);
    qreal opacity() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    const AnimatedValue *m_opacity = nullptr;
};
