#pragma once

#include <QList>
#include <QString>

// An app the quiz asks about: the user names the ones that take the most time.
enum class ToxicApp { instagram, tiktok, youtube, twitter, reddit, telegram, facebook, snapchat, other };

// The case name: "instagram", "tiktok", ...
QString rawValue(ToxicApp app);
// The brand name as written ("TikTok", "X"); "other" is the one translated.
QString displayName(ToxicApp app);
const QList<ToxicApp> &allToxicApps();
// Every app but other, in case order: the quiz's grid, which offers other on its own below.
const QList<ToxicApp> &gridCases();
