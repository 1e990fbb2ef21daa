#pragma once

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

#include "platform/Scheduler.h"

class QGraphicsOpacityEffect;
class QTextDocument;
class QVariantAnimation;
class SpeechTextBlock;

// What the avatar says: the message typed out one character at a time (an emoji, a flag or an
// accented letter is one step), then an optional inline action after the text and optional extra
// content below it. Typing starts each time the section comes on screen and stops when it leaves.
// A new message needs a new section: the text is fixed for the section's life.
class MacAvatarSpeechSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacAvatarSpeechSection)

public:
    static constexpr qreal messageFontSize = 18;
    static constexpr qreal actionFontSize = 15;
    static constexpr int spacing = 4;
    static constexpr int maximumLines = 4;
    static constexpr int minimumTextHeight = 60;
    static constexpr std::chrono::milliseconds revealDuration {250};

    // The section takes ownership of extraContent.
    MacAvatarSpeechSection(const QString &message, const QColor &accent,
                           const std::optional<QString> &inlineButtonLabel = std::nullopt,
                           std::function<void()> onInlineButtonTap = {}, QWidget *extraContent = nullptr,
                           bool extraAlwaysVisible = false, double secondsPerChar = 0.03, QWidget *parent = nullptr);
    ~MacAvatarSpeechSection() override;

    QString message() const { return m_message; }
    QString displayedText() const { return m_displayedText; }
    bool typewriterDone() const { return m_typewriterDone; }
    bool isTyping() const { return m_typingTask.isActive(); }
    QWidget *extraContent() const { return m_extraContent; }
    // Whether the inline action is offered now (typing done and a label given).
    bool showsInlineAction() const;
    // The text block, for clicking it.
    QWidget *textBlock() const;

    // The user-perceived characters of a text, in order.
    static QStringList graphemes(const QString &text);
    // The pause after each character: secondsPerChar truncated to whole nanoseconds.
    static std::chrono::nanoseconds characterDelay(double secondsPerChar);

signals:
    void typewriterDoneChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void startTypewriter();
    void typeNext();
    void finishTyping();
    void updateExtraContent(bool animate);

    QString m_message;
    QColor m_accent;
    std::optional<QString> m_inlineButtonLabel;
    std::function<void()> m_onInlineButtonTap;
    QPointer<QWidget> m_extraContent;
    bool m_extraAlwaysVisible;
    double m_secondsPerChar;

    QStringList m_graphemes;
    qsizetype m_typedCount = 0;
    QString m_displayedText;
    bool m_typewriterDone = false;
    ScheduledTask m_typingTask;

    SpeechTextBlock *m_textBlock;
    QGraphicsOpacityEffect *m_extraOpacity = nullptr;
    QVariantAnimation *m_reveal = nullptr;
};
