#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

// The application's window: the onboarding flow until onboarding is completed, the main window
// afterwards, swapped in place when onboarding finishes. Closing it only hides it; the application
// runs on, reachable from the tray or by starting it again.
class TamsoWindowGroup final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TamsoWindowGroup)

public:
    static constexpr QSize defaultSize {960, 640};
    static constexpr QSize minimumContentSize {800, 560};
    static const QColor gradientTop;
    static const QColor gradientBottom;
    static constexpr qreal gradientOpacity = 0.86;

    // quit runs for the window's quit shortcut.
    explicit TamsoWindowGroup(std::function<void()> quit, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    bool showsMainWindow() const;
    // Once closed, lets go of the pixels last drawn for it; the next show draws it again. Does nothing
    // while the window shows.
    void releasePixels();

signals:
    // The user closed the window (it is hidden, not gone).
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildContent();

    QPointer<QWidget> m_content;
    bool m_contentIsMainWindow = false;
};
