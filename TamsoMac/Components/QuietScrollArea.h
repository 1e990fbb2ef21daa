#pragma once

#include <QScrollArea>

// A scroll area that shows nothing of itself: no frame, no scroll bars (the wheel and the trackpad still
// scroll), and no backing of its own, so the glass and backgrounds behind its content show through.
class QuietScrollArea final : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuietScrollArea)

public:
    // The area takes ownership of content, which it keeps as wide as itself.
    explicit QuietScrollArea(QWidget *content, QWidget *parent = nullptr);

    // A scroll area of the content that fills the whole host, which has no layout yet.
    static QuietScrollArea *fill(QWidget *host, QWidget *content);
};
