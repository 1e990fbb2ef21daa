#include "TamsoMac/Views/Focus/FocusNumberField.h"

#include <QKeyEvent>

#include <limits>

#include "TamsoMac/Helpers/AppFonts.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "platform/Workspace.h"

FocusNumberField::FocusNumberField(const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
{
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    setFont(appFont(QStringLiteral("Outfit-Bold"), 13));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFixedHeight(fieldHeight);
    setMaximumWidth(maximumWidth);
    setContextMenuPolicy(Qt::NoContextMenu);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Highlight, QColor::fromRgbF(1, 1, 1, 0.25f));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(palette);
    connect(this, &QLineEdit::textEdited, this, &FocusNumberField::filter);
}

QString FocusNumberField::numericOnly(const QString &text)
{
    QString kept;
    for (const char32_t codePoint : text.toUcs4()) {
        if (QChar::isNumber(codePoint))
            kept.append(QString::fromUcs4(&codePoint, 1));
    }
    return kept;
}

std::optional<qint64> FocusNumberField::parse(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    // Accumulated as a negative number, which reaches one further than the positive range.
    qint64 value = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    if (value == lowest)
        return std::nullopt;
    return -value;
}

void FocusNumberField::setTextUnlessEditing(const QString &text)
{
    if (!hasFocus() && this->text() != text)
        setText(text);
}

void FocusNumberField::filter(const QString &text)
{
    const QString kept = numericOnly(text);
    if (kept != text) {
        // The caret stays after the same kept characters.
        const int caret = int(numericOnly(text.left(cursorPosition())).size());
        setText(kept);
        setCursorPosition(caret);
    }
    emit textChangedByUser(kept);
}

void FocusNumberField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit editingEnded();
        clearFocus();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void FocusNumberField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit editingEnded();
}

void FocusNumberField::focusSoon()
{
    Scheduler::current().post(this, [this] { focusNow(); });
    Scheduler::current().after(focusRetryDelay, this, [this] {
        if (!hasFocus())
            focusNow();
    });
}

void FocusNumberField::focusNow()
{
    if (!isVisible())
        return;
    Platform::workspace().activateThisApplication();
    window()->activateWindow();
    setFocus(Qt::OtherFocusReason);
    selectAll();
}
