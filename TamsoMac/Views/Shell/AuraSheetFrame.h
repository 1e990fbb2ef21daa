#pragma once

#include <QColor>
#include <QWidget>

class QAbstractButton;
class TamsoAnimatedBackground;

// The frame of the settings page's own sheets (about, roadmap, contact): the animated background in
// the colours of the user's aura, the sheet's content over it, and the round back button in the
// top-leading corner, which Escape presses too. Background and tint follow the streak while open.
class AuraSheetFrame : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AuraSheetFrame)

public:
    explicit AuraSheetFrame(QWidget *parent = nullptr);

    // The accent of the sheet: the glow of the aura level the streak has reached, the brand colour
    // below one day.
    static QColor auraTint();
    QAbstractButton *backButton() const { return m_backButton; }

protected:
    // The content fills the frame; the back button stays above it.
    void setContent(QWidget *content);
    // The streak changed: a subclass repaints what it tints.
    virtual void auraChanged() { }
    void resizeEvent(QResizeEvent *event) override;

private:
    TamsoAnimatedBackground *m_background;
    QWidget *m_content = nullptr;
    QAbstractButton *m_backButton;
};
