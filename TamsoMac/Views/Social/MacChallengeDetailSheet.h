#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "TamsoMac/Models/MacChallenge.h"

class MacAvatarStore;
class QAbstractButton;
class TamsoAnimatedBackground;

// One challenge in full, opened from its card: the user's result (or what the challenge waits for),
// the user against the friend with their avatars and scores, the reward, app, duration and dates,
// and the reminder that challenges are made on the phone. It shows the challenge as it was when it
// opened and has no action but closing.
class MacChallengeDetailSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacChallengeDetailSheet)

public:
    static const QSize sheetSize;

    // The two headline lines; `second` is left out when none.
    struct Headline
    {
        enum class Style { won, lost, draw, undecided };
        Style style = Style::undecided;
        QString first;
        std::optional<QString> second;
    };

    // One player's column, worked out without drawing.
    struct Player
    {
        QString label;
        std::optional<QString> initial;
        qint64 streak = 0;
        std::optional<QString> result;
        bool isWinner = false;
        // The badge keeps its room in both columns of a decided two-player challenge; only the
        // winner's shows.
        bool hasBadgeRoom = false;
        // The result in full white, else at 55 %.
        bool resultIsBright = false;
    };

    struct InfoRow
    {
        QString icon;
        QString label;
        QString value;
    };

    MacChallengeDetailSheet(const MacChallenge &challenge, const QString &uid, qint64 myStreak,
                            const std::optional<QString> &myInitial, MacAvatarStore *avatarStore,
                            std::function<void()> onClose, QWidget *parent = nullptr);

    const MacChallenge &challenge() const { return m_challenge; }
    QAbstractButton *closeButton() const { return m_closeButton; }
    TamsoAnimatedBackground *background() const { return m_background; }

    static Headline headline(const MacChallenge &challenge, const QString &uid);
    static Player userPlayer(const MacChallenge &challenge, const QString &uid, qint64 myStreak,
                             const std::optional<QString> &myInitial);
    // None for a solo challenge.
    static std::optional<Player> friendPlayer(const MacChallenge &challenge, const QString &uid);
    // What the scores measure; none for a type whose score says it itself.
    static std::optional<QString> metricLabel(const MacChallenge &challenge);
    static QList<InfoRow> infoRows(const MacChallenge &challenge);
    // Status exactly "pending" or "active".
    static bool isLive(const MacChallenge &challenge);
    // "3 Mar": the day and the short month name as the screens write it, capitalised.
    static QString dayMonth(const QDate &date);

private:
    QWidget *buildHeadline();
    QWidget *buildVersusCard(const QImage &userImage, qint64 myStreak, const std::optional<QString> &myInitial);
    QWidget *buildPlayerColumn(const Player &player, const QImage &image);
    QWidget *buildInfoCard();

    MacChallenge m_challenge;
    QString m_uid;
    QColor m_accent;
    std::function<void()> m_onClose;
    TamsoAnimatedBackground *m_background = nullptr;
    QAbstractButton *m_closeButton = nullptr;
};
