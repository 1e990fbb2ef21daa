#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class FocusNumberField;
class PlainLabel;
class QAbstractButton;

// The last chip of a preset row: a pencil while the row's choice is a preset; once clicked, an inline
// number field for a value between a lower and an upper bound, with a red "min" hint while the typed
// number is below the lower bound. The value and whether the chip is the row's choice belong to the
// card: the chip reports what it writes (valueEdited, activated) and shows what the card sets.
class MacCustomValueButton final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacCustomValueButton)

public:
    static constexpr int chipHeight = 44;
    static constexpr qreal cornerRadius = 10;

    MacCustomValueButton(qint64 value, bool isActive, qint64 minValue, qint64 maxValue, qint64 defaultValue,
                         const QColor &auraColor, bool modeActive, QWidget *parent = nullptr);
    ~MacCustomValueButton() override;

    qint64 value() const { return m_value; }
    // The card's value; the text on screen is the chip's own and does not follow.
    void setValue(qint64 value);
    bool isActive() const { return m_active; }
    // Only the card deselects the chip (a preset of the same row was chosen).
    void setActive(bool active);
    qint64 minValue() const { return m_minValue; }
    qint64 maxValue() const { return m_maxValue; }
    void setBounds(qint64 minValue, qint64 maxValue);
    void setAuraColor(const QColor &color);
    void setModeActive(bool modeActive);

    QString text() const { return m_text; }
    // A number below the lower bound is typed: the hint shows.
    bool typedBelowMin() const;
    static bool typedBelowMin(const QString &text, qint64 minValue);
    // What an edit ending with this text commits: the parsed number, or the default when there is
    // none, held to the bounds.
    static qint64 committedValue(const QString &text, qint64 minValue, qint64 maxValue, qint64 defaultValue);

    // Ends an edit: the value and the text become the committed number.
    void commit();
    FocusNumberField *field() const;
    QAbstractButton *pencilButton() const { return m_pencil; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The chip wrote a value: on activation, while typing and on commit.
    void valueEdited(qint64 value);
    // The chip made itself the row's choice.
    void activated();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void activate();
    void setTextState(const QString &text);
    void createField();
    void destroyField();
    void layoutParts();
    void refreshHint();

    qint64 m_value;
    bool m_active;
    qint64 m_minValue;
    qint64 m_maxValue;
    qint64 m_defaultValue;
    QColor m_auraColor;
    bool m_modeActive;
    QString m_text;

    QAbstractButton *m_pencil;
    QWidget *m_check;
    QPointer<FocusNumberField> m_field;
    PlainLabel *m_hint;
};
