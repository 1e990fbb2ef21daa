#pragma once

#include <QList>
#include <QStringList>

#include "TamsoMac/Models/MacFounderNote.h"
#include "TamsoMac/Models/ToxicApp.h"
#include "TamsoMac/Models/WhyReason.h"

// Writes the founder's note from the quiz's answers: English or Russian by the user's first preferred
// language, one of two voices by age, and three paragraphs that name the app the user most likely
// fights and mirror the reason given.
namespace MacFounderNoteComposer {

// Which app is named when several were chosen: the first of this list among them.
const QList<ToxicApp> &appPriority();
// Apps never named as the one to fight.
const QList<ToxicApp> &messengerApps();

// The note in the language the application's preferred localisations put first.
MacFounderNote compose(int ageYears, const QList<ToxicApp> &apps, const QList<WhyReason> &whys);
// The same for a given list of preferred localisations ("ru", "en-GB", ...); an empty list is English.
MacFounderNote compose(int ageYears, const QList<ToxicApp> &apps, const QList<WhyReason> &whys,
                       const QStringList &preferredLocalizations);

} // namespace MacFounderNoteComposer
