#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>

// The full-width buttons of the focus windows: a text (with a symbol before it when given) centred on
// a rounded fill with an outline, as tall as the text plus its padding. The accent button that starts
// a mode adds a gloss from the top; a disabled button is drawn faded unless told otherwise.
class FocusActionButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusActionButton)

public:
    static constexpr qreal disabledOpacity = 0.4;

    struct Style
    {
        QFont font;
        QColor foreground = Qt::white;
        // A symbol before the text, or none.
        QString symbol;
        qreal symbolSide = 13;
        qreal spacing = 6;
        QColor fill;
        QColor outline;
        qreal outlineWidth = 1;
        qreal cornerRadius = 14;
        qreal verticalPadding = 13;
        // White at 22 % at the top fading out by the middle.
        bool gloss = false;
    };

    // The accent button that starts a mode: the aura colour with its gloss and a light outline.
    static Style accentStyle(const QColor &auraColor);
    // The quiet button beside it: a faint white fill with a white outline.
    static Style quietStyle();

    FocusActionButton(const QString &text, const Style &style, QWidget *parent = nullptr);

    const Style &style() const { return m_style; }
    void setStyle(const Style &style);
    // Text and symbol together, as a state change swaps them.
    void setContent(const QString &text, const QString &symbol);
    // A button that is briefly inert (it just did its work) keeps its full colour.
    void setFadesWhenDisabled(bool fades);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Style m_style;
    bool m_fadesWhenDisabled = true;
};
