#pragma once

#include <QAbstractButton>
#include <QColor>

#include <optional>

// A preset chip of the focus-mode sheet: 44 points high, sharing its row's width with the other chips,
// on a rounded fill that tells whether it is the row's choice. An amount chip shows a token amount
// (with a check mark while chosen for a mode that is not running); a text chip shows its text.
class FocusChipButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusChipButton)

public:
    static constexpr int chipHeight = 44;
    static constexpr qreal cornerRadius = 10;
    // An amount the balance cannot cover is shown faded, and a click on it does nothing.
    static constexpr qreal dimmedOpacity = 0.3;

    enum class Kind { amount, text };

    // How a chip looks in a state: the fill, its outline (none when the width is 0), the text colour and
    // whether the check mark shows.
    struct Look
    {
        QColor fill;
        QColor outline;
        qreal outlineWidth = 0;
        QColor foreground;
        bool checkmark = false;

        bool operator==(const Look &other) const = default;
    };
    static Look look(Kind kind, bool selected, bool modeActive, const QColor &auraColor);

    // An amount chip.
    FocusChipButton(qint64 amount, QWidget *parent = nullptr);
    // A text chip.
    FocusChipButton(const QString &text, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    std::optional<qint64> amount() const { return m_amount; }
    void setAmount(qint64 amount);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void setModeActive(bool modeActive);
    void setAuraColor(const QColor &color);
    bool isDimmed() const { return m_dimmed; }
    void setDimmed(bool dimmed);

    Look currentLook() const { return look(m_kind, m_selected, m_modeActive, m_auraColor); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    std::optional<qint64> m_amount;
    bool m_selected = false;
    bool m_modeActive = false;
    bool m_dimmed = false;
    QColor m_auraColor;
};
