#include "TamsoMac/Components/MacAvatarSpeechSection.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

#include "TamsoMac/Helpers/AppFonts.h"

// The text part of the section: the typed text alone while typing (clicks pass through to what lies
// below), then with the inline action as a second run, when the whole block becomes one click target.
class SpeechTextBlock final : public QWidget
{
public:
    explicit SpeechTextBlock(QWidget *parent)
        : QWidget(parent)
    {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        m_document.setDocumentMargin(0);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setContent(const QString &text, const std::optional<QString> &action, const QColor &accent)
    {
        m_document.clear();
        QTextCursor cursor(&m_document);
        QTextCharFormat message;
        message.setFont(appFont(QStringLiteral("InstrumentSerif-Regular"), MacAvatarSpeechSection::messageFontSize));
        message.setForeground(Qt::white);
        cursor.insertText(text, message);
        if (action) {
            QTextCharFormat actionFormat;
            actionFormat.setFont(
                appFont(QStringLiteral("InstrumentSerif-Regular"), MacAvatarSpeechSection::actionFontSize));
            actionFormat.setForeground(accent);
            cursor.insertText(QStringLiteral("  ") + *action + QStringLiteral(" \u2192"), actionFormat);
        }
        const bool clickable = action.has_value();
        setAttribute(Qt::WA_TransparentForMouseEvents, !clickable);
        setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        updateGeometry();
        update();
    }

    QString plainText() const { return m_document.toPlainText(); }

    std::function<void()> onClick;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        return std::max(MacAvatarSpeechSection::minimumTextHeight, visibleHeight(width));
    }
    QSize sizeHint() const override { return QSize(320, heightForWidth(320)); }
    QSize minimumSizeHint() const override { return QSize(0, MacAvatarSpeechSection::minimumTextHeight); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setClipRect(QRect(0, 0, width(), visibleHeight(width())));
        m_document.setTextWidth(width());
        m_document.drawContents(&painter);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
            onClick();
    }

private:
    // The height of the first lines, at most four of them.
    int visibleHeight(int width) const
    {
        m_document.setTextWidth(width);
        // The document lays itself out lazily; its size is what makes the lines exist.
        m_document.size();
        qreal height = 0;
        int lines = 0;
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
            const QTextLayout *layout = block.layout();
            for (int i = 0; layout && i < layout->lineCount(); ++i) {
                if (lines == MacAvatarSpeechSection::maximumLines)
                    return int(std::ceil(height));
                const QTextLine line = layout->lineAt(i);
                height = layout->position().y() + line.y() + line.height();
                ++lines;
            }
        }
        return int(std::ceil(height));
    }

    mutable QTextDocument m_document;
};

MacAvatarSpeechSection::MacAvatarSpeechSection(const QString &message, const QColor &accent,
                                               const std::optional<QString> &inlineButtonLabel,
                                               std::function<void()> onInlineButtonTap, QWidget *extraContent,
                                               bool extraAlwaysVisible, double secondsPerChar, QWidget *parent)
    : QWidget(parent)
    , m_message(message)
    , m_accent(accent)
    , m_inlineButtonLabel(inlineButtonLabel)
    , m_onInlineButtonTap(std::move(onInlineButtonTap))
    , m_extraContent(extraContent)
    , m_extraAlwaysVisible(extraAlwaysVisible)
    , m_secondsPerChar(secondsPerChar)
    , m_graphemes(graphemes(message))
    , m_textBlock(new SpeechTextBlock(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addWidget(m_textBlock, 0, Qt::AlignTop);
    m_textBlock->onClick = [this] {
        if (showsInlineAction() && m_onInlineButtonTap)
            m_onInlineButtonTap();
    };
    if (m_extraContent) {
        layout->addWidget(m_extraContent);
        m_extraOpacity = new QGraphicsOpacityEffect(m_extraContent);
        m_extraContent->setGraphicsEffect(m_extraOpacity);
        m_reveal = new QVariantAnimation(this);
        m_reveal->setDuration(int(revealDuration.count()));
        m_reveal->setEasingCurve(QEasingCurve::InOutQuad);
        connect(m_reveal, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &value) { m_extraOpacity->setOpacity(value.toReal()); });
    }
    layout->addStretch(1);
    m_textBlock->setContent(QString(), std::nullopt, m_accent);
    updateExtraContent(false);
}

MacAvatarSpeechSection::~MacAvatarSpeechSection()
{
    m_typingTask.cancel();
}

bool MacAvatarSpeechSection::showsInlineAction() const
{
    return m_typewriterDone && m_inlineButtonLabel.has_value();
}

QWidget *MacAvatarSpeechSection::textBlock() const
{
    return m_textBlock;
}

QStringList MacAvatarSpeechSection::graphemes(const QString &text)
{
    QStringList parts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start)
            parts.append(text.mid(start, end - start));
        start = end;
    }
    return parts;
}

std::chrono::nanoseconds MacAvatarSpeechSection::characterDelay(double secondsPerChar)
{
    if (!std::isfinite(secondsPerChar) || secondsPerChar <= 0)
        return std::chrono::nanoseconds(0);
    return std::chrono::nanoseconds(qint64(std::min(secondsPerChar * 1e9, 1e15)));
}

void MacAvatarSpeechSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        startTypewriter();
}

void MacAvatarSpeechSection::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_typingTask.cancel();
}

void MacAvatarSpeechSection::startTypewriter()
{
    m_typingTask.cancel();
    m_typedCount = 0;
    m_displayedText.clear();
    m_displayedText.reserve(m_message.size());
    const bool wasDone = m_typewriterDone;
    m_typewriterDone = false;
    if (m_reveal)
        m_reveal->stop();
    m_textBlock->setContent(m_displayedText, std::nullopt, m_accent);
    updateExtraContent(false);
    if (wasDone)
        emit typewriterDoneChanged();
    typeNext();
}

void MacAvatarSpeechSection::typeNext()
{
    if (m_typedCount == m_graphemes.size()) {
        finishTyping();
        return;
    }
    m_displayedText += m_graphemes.at(m_typedCount++);
    m_textBlock->setContent(m_displayedText, std::nullopt, m_accent);
    const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(characterDelay(m_secondsPerChar));
    m_typingTask = Scheduler::current().after(delay, this, [this] { typeNext(); });
}

void MacAvatarSpeechSection::finishTyping()
{
    m_typewriterDone = true;
    m_textBlock->setContent(m_displayedText, m_inlineButtonLabel, m_accent);
    updateExtraContent(true);
    emit typewriterDoneChanged();
}

void MacAvatarSpeechSection::updateExtraContent(bool animate)
{
    if (!m_extraContent)
        return;
    const bool visible = m_typewriterDone || m_extraAlwaysVisible;
    if (!visible) {
        m_extraContent->hide();
        return;
    }
    const bool wasHidden = m_extraContent->isHidden();
    m_extraContent->show();
    if (animate && wasHidden && isVisible()) {
        m_reveal->setStartValue(0.0);
        m_reveal->setEndValue(1.0);
        m_extraOpacity->setOpacity(0.0);
        m_reveal->start();
    } else if (m_reveal->state() != QAbstractAnimation::Running) {
        m_extraOpacity->setOpacity(1.0);
    }
}
