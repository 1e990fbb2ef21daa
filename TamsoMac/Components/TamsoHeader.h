#pragma once

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

#include "TamsoMac/Core/MacAccountManager.h"

// The dashboard's top row: who is signed in on the left (the linked account's display name over its
// "@" nickname, both lower case), and on the right two clickable figures, the claim streak with a flame
// and the token balance with a pause sign. Each icon takes the aura tint once its figure reaches 1 and
// stays a dimmed white below. The host passes the figures, the tint and the two actions; the names come
// from the account manager and follow its mirror.
class TamsoHeader final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TamsoHeader)

public:
    using Action = std::function<void()>;

    // The lines of the names block; both absent means no block at all.
    struct NameLines
    {
        std::optional<QString> displayName;
        std::optional<QString> nickname;
    };
    static NameLines nameLines(const std::optional<MacAccountManager::MirroredAccount> &mirror);
    // The icon colour of a figure: the tint from 1 up, white at 35 % below.
    static QColor iconColor(qint64 value, const QColor &auraTint);
    static QString streakSymbol(qint64 streakDays);
    static QString streakText(qint64 streakDays);
    static QString balanceText(qint64 tokenBalance);

    explicit TamsoHeader(QWidget *parent = nullptr, MacAccountManager *account = nullptr);

    qint64 streakDays() const { return m_streakDays; }
    void setStreakDays(qint64 streakDays);
    qint64 tokenBalance() const { return m_tokenBalance; }
    void setTokenBalance(qint64 tokenBalance);
    QColor auraTint() const { return m_auraTint; }
    void setAuraTint(const QColor &auraTint);
    void setOnStreakTap(Action action) { m_onStreakTap = std::move(action); }
    void setOnBalanceTap(Action action) { m_onBalanceTap = std::move(action); }

    // What the names block shows now.
    NameLines names() const { return m_names; }
    // The clickable frames of the two figures, in widget coordinates.
    QRectF streakFrame() const { return m_streakFrame; }
    QRectF balanceFrame() const { return m_balanceFrame; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Figure { None, Streak, Balance };

    void refreshNames();
    void relayout();
    qreal figureWidth(const QString &number) const;
    QSizeF namesSize() const;
    Figure figureAt(const QPointF &point) const;

    QPointer<MacAccountManager> m_account;
    qint64 m_streakDays = 0;
    qint64 m_tokenBalance = 0;
    QColor m_auraTint;
    Action m_onStreakTap;
    Action m_onBalanceTap;
    NameLines m_names;
    QRectF m_streakFrame;
    QRectF m_balanceFrame;
    QRectF m_namesRect;
    Figure m_pressed = Figure::None;
};
