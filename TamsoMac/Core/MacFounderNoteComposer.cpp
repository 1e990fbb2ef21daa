#include "TamsoMac/Core/MacFounderNoteComposer.h"

#include <optional>

#include "TamsoMac/Helpers/Bundle.h"

namespace {

// The thirteen texts of one language.
struct Table
{
    QString heading;
    QString signature;
    QString cta;
    QString dryEnemy;
    QString dryEnemyFallback;
    QString dryPrivacy;
    QString familyEnemy;
    QString familyEnemyFallback;
    QString familyPrivacy;
    QString mirrorHabit;
    QString mirrorEscape;
    QString mirrorSensitive;
    QString mirrorDefault;
};

// Dashes are em dashes; in two mirror lines "it never" is held together by a no-break space.
const Table &english()
{
    static const Table table {
        QStringLiteral("hey, i'm ilvan 👋"),
        QStringLiteral("\u2014 ilvan"),
        QStringLiteral("let's set it up"),
        QStringLiteral("i'm a solo developer. on the other side \u2014 the engineers at {app1}, paid to keep you "
                       "scrolling."),
        QStringLiteral("i'm a solo developer. on the other side \u2014 thousands of engineers, paid to keep you "
                       "scrolling."),
        QStringLiteral("no ads, no algorithms. your data never leaves this computer \u2014 i literally can't see it."),
        QStringLiteral("solo developer, dad of two. i was losing my evenings to {app1} \u2014 and my kids noticed "
                       "before i did."),
        QStringLiteral("solo developer, dad of two. i was losing my evenings to my screen \u2014 and my kids noticed "
                       "before i did."),
        QStringLiteral("i built tamso so your screen time data never leaves this computer. i can't see it \u2014 by "
                       "design."),
        QStringLiteral("my hand would reach for the phone before my brain even asked."),
        QStringLiteral("scrolling was the easiest way to not think. it\u00A0never helped."),
        QStringLiteral("i know those late hours. tamso won't judge them \u2014 just guard them."),
        QStringLiteral("i kept telling myself it was just five minutes. it\u00A0never was."),
    };
    return table;
}

const Table &russian()
{
    static const Table table {
        QStringLiteral("привет, я ильван 👋"),
        QStringLiteral("— ильван"),
        QStringLiteral("давай настроим"),
        QStringLiteral("я соло-разработчик. на той стороне — инженеры {app1}, которым платят за твой скроллинг."),
        QStringLiteral("я соло-разработчик. на той стороне — тысячи инженеров, которым платят за твой скроллинг."),
        QStringLiteral("без рекламы, без алгоритмов. твои данные не покидают этот компьютер — я их физически не вижу."),
        QStringLiteral("соло-разработчик, папа двоих. я терял вечера в {app1} — и дети заметили это раньше меня."),
        QStringLiteral("соло-разработчик, папа двоих. я терял вечера в экране — и дети заметили это раньше меня."),
        QStringLiteral(
            "я сделал тамсо так, что данные о твоём экране не покидают этот компьютер. я их не вижу — намеренно."),
        QStringLiteral("рука тянулась к телефону раньше, чем мозг успевал спросить."),
        QStringLiteral("скроллинг был самым простым способом не думать. он не помогал."),
        QStringLiteral("я знаю эти поздние часы. тамсо не будет их судить — просто защитит."),
        QStringLiteral("я говорил себе: ну пять минут. это никогда не было пять минут."),
    };
    return table;
}

std::optional<ToxicApp> enemyApp(const QList<ToxicApp> &apps)
{
    // The order of choosing plays no part: the most aggressive product chosen is named.
    for (ToxicApp app : MacFounderNoteComposer::appPriority()) {
        if (apps.contains(app) && !MacFounderNoteComposer::messengerApps().contains(app))
            return app;
    }
    return std::nullopt;
}

MacFounderNoteParagraph enemyParagraph(const QString &text, const QString &enemyName)
{
    static const QString placeholder = QStringLiteral("{app1}");
    const qsizetype at = text.indexOf(placeholder);
    if (at < 0)
        return {{text, false}};
    return {{text.left(at), false}, {enemyName, true}, {text.mid(at + placeholder.size()), false}};
}

QString mirror(const Table &table, const QList<WhyReason> &whys)
{
    if (whys.contains(WhyReason::loneliness) || whys.contains(WhyReason::sleep))
        return table.mirrorSensitive;
    if (whys.contains(WhyReason::procrastination) || whys.contains(WhyReason::stress))
        return table.mirrorEscape;
    if (whys.contains(WhyReason::habit) || whys.contains(WhyReason::dopamine))
        return table.mirrorHabit;
    return table.mirrorDefault;
}

} // namespace

const QList<ToxicApp> &MacFounderNoteComposer::appPriority()
{
    static const QList<ToxicApp> apps = {ToxicApp::tiktok,  ToxicApp::instagram, ToxicApp::youtube, ToxicApp::reddit,
                                         ToxicApp::twitter, ToxicApp::snapchat,  ToxicApp::facebook};
    return apps;
}

const QList<ToxicApp> &MacFounderNoteComposer::messengerApps()
{
    static const QList<ToxicApp> apps = {ToxicApp::telegram, ToxicApp::other};
    return apps;
}

MacFounderNote MacFounderNoteComposer::compose(int ageYears, const QList<ToxicApp> &apps, const QList<WhyReason> &whys)
{
    return compose(ageYears, apps, whys, Bundle::tamso().preferredLocalizations());
}

MacFounderNote MacFounderNoteComposer::compose(int ageYears, const QList<ToxicApp> &apps, const QList<WhyReason> &whys,
                                               const QStringList &preferredLocalizations)
{
    const QString language = preferredLocalizations.isEmpty() ? QStringLiteral("en") : preferredLocalizations.first();
    const Table &table = language.startsWith(QLatin1String("ru")) ? russian() : english();

    const bool dry = ageYears < 28;
    const QString &enemyText = dry ? table.dryEnemy : table.familyEnemy;
    const QString &fallbackText = dry ? table.dryEnemyFallback : table.familyEnemyFallback;

    MacFounderNote note;
    note.photoName = dry ? QStringLiteral("founder_photo_dry") : QStringLiteral("founder_photo_family");
    note.heading = table.heading;
    note.signature = table.signature;
    note.ctaTitle = table.cta;
    const std::optional<ToxicApp> enemy = enemyApp(apps);
    note.paragraphs.append(enemy ? enemyParagraph(enemyText, displayName(*enemy))
                                 : MacFounderNoteParagraph {{fallbackText, false}});
    note.paragraphs.append({{mirror(table, whys), false}});
    note.paragraphs.append({{dry ? table.dryPrivacy : table.familyPrivacy, false}});
    return note;
}
