#pragma once

#include <QLineEdit>

#include <optional>

// The inline number field of a custom value chip: bold white digits, centred, on no frame. Whatever is
// typed or pasted keeps only its numeric characters; Return and losing the focus both end the edit.
// Shown, it takes the keyboard focus with its whole text selected, and tries once more a moment later
// when its window was not ready.
class FocusNumberField final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusNumberField)

public:
    static constexpr int maximumWidth = 64;
    static constexpr int fieldHeight = 20;
    static constexpr std::chrono::milliseconds focusRetryDelay {300};

    explicit FocusNumberField(const QString &text, QWidget *parent = nullptr);

    // The characters that Unicode counts as numeric, in order (digits of any script, fractions).
    static QString numericOnly(const QString &text);
    // An optional sign and one or more ASCII digits that fit a signed 64-bit integer; none otherwise.
    static std::optional<qint64> parse(const QString &text);

    // Replaces the text unless the user is editing it, so the caret and selection are never disturbed.
    void setTextUnlessEditing(const QString &text);
    // Takes the keyboard focus on the next turn with everything selected, and again after the retry
    // delay if it did not get it.
    void focusSoon();

signals:
    // The user changed the text; already filtered.
    void textChangedByUser(const QString &text);
    // Return, or the focus went elsewhere.
    void editingEnded();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void filter(const QString &text);
    void focusNow();
};
