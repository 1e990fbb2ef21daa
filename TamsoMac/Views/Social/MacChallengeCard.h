#pragma once

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

#include "TamsoMac/Models/MacAvatarFrame.h"
#include "TamsoMac/Models/MacChallenge.h"

class MacAvatarStore;
class MacChallengeAvatarBubble;
class PlainLabel;

// One mirrored challenge in the list of the challenges page. A challenge still running or waiting
// for its opponent shows the active form (the pot, a progress bar and the time left); any other
// shows the history form (the result, a badge, the reward and the finish date). The card only
// shows: challenges are made, answered and settled on the phone. Times are read when the card is
// built, so they move on when the page rebuilds it.
class MacChallengeCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacChallengeCard)

public:
    // What the card says, worked out without drawing.
    struct Texts
    {
        QString title;
        QString type;
        // Active form.
        qint64 stakeAmount = 0;
        QString stakeCaption;
        // Status "pending" only; otherwise the progress bar and the time text.
        std::optional<QString> pending;
        std::optional<QString> time;
        // The time text in full white (the end has passed) or dimmed.
        bool timeIsDue = false;
        double progress = 0;
        // History form.
        QString result;
        QColor accent;
        bool highlighted = false;
        QString reward;
        QString date;
    };

    static constexpr qreal activeCornerRadius = 16;
    static constexpr qreal historyCornerRadius = 14;

    MacChallengeCard(const MacChallenge &challenge, const QString &uid, qint64 myStreak,
                     const std::optional<QString> &myInitial, MacAvatarStore *avatarStore, QWidget *parent = nullptr);

    const MacChallenge &challenge() const { return m_challenge; }
    bool isActiveForm() const { return m_active; }
    const Texts &texts() const { return m_texts; }
    MacChallengeAvatarBubble *userBubble() const { return m_userBubble; }
    // None in a solo challenge.
    MacChallengeAvatarBubble *opponentBubble() const { return m_opponentBubble; }

    static Texts texts(const MacChallenge &challenge, const QString &uid, qint64 myStreak, const QDateTime &now);
    // Status exactly "pending" or "active".
    static bool isActiveForm(const MacChallenge &challenge);
    static QString titleLine(const MacChallenge &challenge, const QString &uid);
    static QString typeLine(const MacChallenge &challenge);
    static QString dateLine(const MacChallenge &challenge, const QDateTime &now);
    static double challengeProgress(const std::optional<QDateTime> &starts, const std::optional<QDateTime> &ends,
                                    const QDateTime &now);
    // "2d 5h left", "3h 12m left", "45m left".
    static QString timeRemaining(const QDateTime &end, const QDateTime &now);
    static QString resultLabel(const MacChallenge &challenge, const QString &uid);
    static QColor resultAccent(const MacChallenge &challenge, const QString &uid, qint64 myStreak);
    static QString rewardLine(const MacChallenge &challenge);
    // What the winner takes: both stakes of a two-player challenge, the stake itself of a solo one.
    static qint64 pot(const MacChallenge &challenge);
    // The user's mood in the bubble: glad while running, then as the result went.
    static MacAvatarFrame userFrame(const MacChallenge &challenge, const QString &uid);
    // The frame for a result: beaming after a win, crying after a loss, glad otherwise.
    static MacAvatarFrame moodFrame(std::optional<MacChallenge::Outcome> outcome);
    // The opponent's letter: the first character of the name the user sees, upper-cased.
    static std::optional<QString> opponentInitial(const MacChallenge &challenge, const QString &uid);
    // The aura colour of the user's streak; the brand colour below one day.
    static QColor auraAccent(qint64 myStreak);
    // "Mar 10": the short month name as the screens write it, capitalised, and the day.
    static QString monthDay(const QDate &date);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildAvatars(const QImage &userImage, const std::optional<QString> &myInitial, qint64 myStreak, int offset,
                          int frameWidth);
    QWidget *buildTitles(int titleSize);
    void buildActive();
    void buildHistory();

    MacChallenge m_challenge;
    QString m_uid;
    bool m_active;
    Texts m_texts;
    MacChallengeAvatarBubble *m_userBubble = nullptr;
    MacChallengeAvatarBubble *m_opponentBubble = nullptr;
};
