#pragma once

#include <QColor>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

#include "TamsoMac/Models/FocusMode.h"
#include "TamsoMac/Models/HardBlockSession.h"

class QAbstractButton;
class QLabel;

// The small dark panel that opens from the tray icon: today's social time, the streak and the
// balance, the focus state, and the two ways on (open the window, quit). Everything it shows comes
// from the models; it redraws whenever they publish.
class MenuBarView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MenuBarView)

public:
    static constexpr int panelWidth = 240;

    enum class FocusRow { none, hard, soft };

    // What the panel shows for a set of model values.
    struct Content
    {
        QString socialTime;
        QString streakText;
        QString streakSymbol;
        // The symbol is dimmed below 1 day, else in the aura colour.
        bool streakLit = false;
        QString balanceText;
        bool balanceLit = false;
        QColor auraColor;
        FocusRow focusRow = FocusRow::none;
        QString focusText;
        bool showsQuit = true;

        bool operator==(const Content &other) const = default;
    };

    // A hard session running now: hard mode, a session recorded, started and not yet ended. The grace
    // period plays no part.
    static bool isHardActive(FocusMode mode, const std::optional<HardBlockSession> &session, const QDateTime &now);
    static Content content(double socialSeconds, FocusMode mode, const std::optional<HardBlockSession> &session,
                           qint64 streak, qint64 balance, const QDateTime &now);
    // The content of the models now.
    static Content currentContent();

    MenuBarView(std::function<void()> onOpen, std::function<void()> onQuit, QWidget *parent = nullptr);

    const Content &shownContent() const { return m_content; }
    QAbstractButton *openButton() const { return m_openButton; }
    QAbstractButton *quitButton() const { return m_quitButton; }

    // Reads the models again.
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class FigureLabel;

    Content m_content;
    FigureLabel *m_socialTime;
    FigureLabel *m_streakValue;
    FigureLabel *m_balanceValue;
    QWidget *m_stats;
    QWidget *m_focusRow;
    QAbstractButton *m_openButton;
    QAbstractButton *m_quitButton;
};
