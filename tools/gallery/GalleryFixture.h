#pragma once

#include <QColor>
#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>

#include "TamsoMac/Core/MacWelcomeDialogManager.h"
#include "TamsoMac/Models/HardCompleteSummary.h"
#include "TamsoMac/Models/HardSurrenderSummary.h"
#include "TamsoMac/Models/MacChallenge.h"
#include "TamsoMac/Models/MacFriendProfile.h"
#include "TamsoMac/Models/MacRankingEntry.h"
#include "TamsoMac/Models/MacRankingPeriod.h"
#include "TamsoMac/Models/SoftSessionSummary.h"
#include "TestSandbox.h"
#include "platform/RunningApplication.h"

class VirtualAnimationDriver;

// The profile every picture of the gallery is taken from, in a sandbox of its own: a user who has
// finished onboarding and the first-day tutorial, with a balance, a streak, today's usage of a few
// apps and sites, and a few installed apps, at a fixed moment. Shots move it into the state they show
// (a session running, an account linked, the tutorial at a step) before their widget is made.
class GalleryFixture
{
public:
    static constexpr qint64 balance = 12345;
    static constexpr qint64 streakDays = 12;
    static constexpr qint64 hardStake = 500;
    static constexpr qint64 hardMinutes = 90;
    static constexpr std::chrono::seconds hardElapsed {25 * 60 + 23};
    static inline const QString telegram = QStringLiteral("ru.keepcoder.Telegram");
    static inline const QString discord = QStringLiteral("com.hnc.Discord");
    static inline const QString instagram = QStringLiteral("instagram.com");
    static inline const QString youtube = QStringLiteral("youtube.com");
    static inline const QString browser = QStringLiteral("org.mozilla.firefox");

    // Tuesday 2026-03-10, 14:30 local time.
    static QDateTime fixedNow();

    // The driver moves Qt's animations along with the fixture's virtual time.
    explicit GalleryFixture(VirtualAnimationDriver &animations);
    ~GalleryFixture();
    GalleryFixture(const GalleryFixture &) = delete;
    GalleryFixture &operator=(const GalleryFixture &) = delete;

    bool isValid() const { return m_sandbox->isValid(); }
    TestSandbox &sandbox() { return *m_sandbox; }

    // Lets virtual time pass in small steps: timers due run, animations move, events are delivered.
    void advance(std::chrono::milliseconds duration);
    // Runs what is due now without moving time.
    void runPending();

    // A running blocked app as the desktop reports it, with its icon.
    RunningApplication runningApp(const QString &bundleId);
    static QString appName(const QString &bundleId);
    static QIcon appIcon(const QString &bundleId);
    // A plain rounded tile in a colour with the name's initial.
    static QIcon initialTile(const QString &name, const QColor &color);

    // The soft settings' apps and sites (hard mode blocks the same sites).
    void chooseBlockedAppsAndSites();
    // Soft mode over Telegram, Discord and two sites, with one paid unlock of Discord.
    void startSoftSession();
    // The same paid unlock count raised until the next one costs more than the balance.
    void spendSoftUnlocksBeyondBalance();
    // A 90-minute hard session over Telegram, Discord and the two sites, some 25 minutes in (past its grace period).
    void startHardSession();
    // A phone account linked, with its mirrored names, streak and balance.
    void linkAccount();
    // The linked account's challenges, friends (with their photos) and friend requests as the phone
    // left them in the social fixture, as if the mirrors had delivered them. Links first when needed.
    void fillSocialMirrors();
    // The fixture's challenges and friends for the linked gallery user, as the mirrors read them.
    static QList<MacChallenge> socialChallenges();
    static QList<MacFriendProfile> socialFriends();
    // The fixture's ranking of the linked user and the friends for a period, as the loader makes it.
    static QList<MacRankingEntry> socialRanking(MacRankingPeriod period);
    // The address a fixture photo is served at, and the photo.
    static QString socialPhotoUrl(const QString &name);
    // A phone account linked whose figures have not arrived yet.
    void linkAccountAwaitingBalance();
    // The first day again, so the tutorial runs; only before anything has read the tutorial.
    void beginFirstDay();
    // Walks the running tutorial to a step the way a user does.
    void walkTutorialTo(MacWelcomeDialogManager::Step step);
    // Onboarding not done: the window shows the onboarding flow.
    void resetOnboarding();

    static SoftSessionSummary softSummary();
    static HardCompleteSummary hardSummary();
    static HardSurrenderSummary surrenderSummary();

private:
    void seedProfile();
    void seedUsage();

    std::unique_ptr<TestSandbox> m_sandbox;
    VirtualAnimationDriver &m_animations;
};
