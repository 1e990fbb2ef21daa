#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include "TamsoMac/Models/HardBlockSession.h"

class AppBlocker;
class FocusActionButton;
class FocusModeCard;
class PlainLabel;

// The hard-block card while a session runs: the time left by the second, what is at stake and what
// holding on pays, how much is blocked, and the one way out — a free cancel while the grace period
// lasts, the surrender after it.
class ActiveHardCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActiveHardCard)

public:
    struct Content
    {
        QString remaining;
        QString stakeLine;
        QString blockedLine;
        // The cancel (within the grace period) rather than the surrender.
        bool offersCancel = false;
        QString surrenderText;

        bool operator==(const Content &other) const = default;
    };
    // What the card shows for a session at a moment, with the number of sites blocked. The bonus and
    // the payout follow how the session settles, fixed when it started, not the link of the moment.
    static Content content(const HardBlockSession &session, const QDateTime &now, qint64 siteCount);

    explicit ActiveHardCard(AppBlocker *blocker, QWidget *parent = nullptr);

    // Draws the session as it stands now; the host calls this every second.
    void refresh(const HardBlockSession &session, const QColor &auraColor);

    FocusModeCard *card() const { return m_card; }
    const Content &shown() const { return m_shown; }
    FocusActionButton *cancelButton() const { return m_cancel; }
    FocusActionButton *surrenderButton() const { return m_surrender; }

signals:
    // The surrender button asks for the ritual.
    void surrenderRequested();

private:
    AppBlocker *m_blocker;
    Content m_shown;
    FocusModeCard *m_card;
    QWidget *m_remaining;
    PlainLabel *m_stakeLine;
    PlainLabel *m_blockedLine;
    FocusActionButton *m_cancel;
    FocusActionButton *m_surrender;
};
