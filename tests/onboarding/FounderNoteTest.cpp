#include "TamsoMac/Core/MacFounderNoteComposer.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TestEnvironment.h"

namespace {

const QStringList kEnglish = {QStringLiteral("en")};

MacFounderNote englishNote(int age, const QList<ToxicApp> &apps, const QList<WhyReason> &whys = {})
{
    return MacFounderNoteComposer::compose(age, apps, whys, kEnglish);
}

} // namespace

class FounderNoteTest : public TamsoTest
{
};

TEST_F(FounderNoteTest, AgePicksTheVoiceAndThePhoto)
{
    const MacFounderNote dry = englishNote(27, {});
    EXPECT_EQ(dry.photoName, QStringLiteral("founder_photo_dry"));
    EXPECT_TRUE(plainText(dry.paragraphs.at(0)).startsWith(QStringLiteral("i'm a solo developer.")));
    EXPECT_EQ(
        plainText(dry.paragraphs.at(2)),
        QStringLiteral("no ads, no algorithms. your data never leaves this computer \u2014 i literally can't see it."));

    const MacFounderNote family = englishNote(28, {});
    EXPECT_EQ(family.photoName, QStringLiteral("founder_photo_family"));
    EXPECT_EQ(
        plainText(family.paragraphs.at(0)),
        QStringLiteral("solo developer, dad of two. i was losing my evenings to my screen \u2014 and my kids noticed "
                       "before i did."));
    for (const MacFounderNote &note : {dry, family}) {
        EXPECT_EQ(note.paragraphs.size(), 3);
        EXPECT_EQ(note.heading, QStringLiteral("hey, i'm ilvan \U0001F44B"));
        EXPECT_EQ(note.signature, QStringLiteral("\u2014 ilvan"));
        EXPECT_EQ(note.ctaTitle, QStringLiteral("let's set it up"));
    }
}

TEST_F(FounderNoteTest, TheEnemyIsTheMostAggressiveAppChosenAndOnlyItsNameIsStrong)
{
    struct Case
    {
        const char *name;
        QList<ToxicApp> apps;
        QString enemy;
    };
    const Case cases[] = {
        {"priority, not the order chosen", {ToxicApp::youtube, ToxicApp::tiktok}, QStringLiteral("TikTok")},
        {"other is skipped", {ToxicApp::other, ToxicApp::snapchat}, QStringLiteral("Snapchat")},
        {"twitter is named X", {ToxicApp::facebook, ToxicApp::twitter}, QStringLiteral("X")},
        {"a messenger is never the enemy", {ToxicApp::telegram}, QString()},
        {"nor is other", {ToxicApp::telegram, ToxicApp::other}, QString()},
        {"nothing chosen", {}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MacFounderNoteParagraph enemy = englishNote(20, c.apps).paragraphs.at(0);
        QStringList strong;
        for (const MacFounderNoteRun &run : enemy) {
            if (run.strong)
                strong.append(run.text);
        }
        if (c.enemy.isEmpty()) {
            EXPECT_TRUE(strong.isEmpty());
            EXPECT_EQ(plainText(enemy),
                      QStringLiteral("i'm a solo developer. on the other side \u2014 thousands of "
                                     "engineers, paid to keep you scrolling."));
        } else {
            EXPECT_EQ(strong, QStringList {c.enemy});
            EXPECT_EQ(plainText(enemy),
                      QStringLiteral("i'm a solo developer. on the other side \u2014 the engineers at ") + c.enemy
                          + QStringLiteral(", paid to keep you scrolling."));
        }
    }
}

TEST_F(FounderNoteTest, TheMirrorParagraphAnswersTheReasonsWhateverTheirOrder)
{
    struct Case
    {
        const char *name;
        QList<WhyReason> whys;
        QString mirror;
    };
    const QString sensitive = QStringLiteral("i know those late hours. tamso won't judge them \u2014 just guard them.");
    const QString escape = QStringLiteral("scrolling was the easiest way to not think. it\u00A0never helped.");
    const QString habit = QStringLiteral("my hand would reach for the phone before my brain even asked.");
    const QString fallback = QStringLiteral("i kept telling myself it was just five minutes. it\u00A0never was.");
    const Case cases[] = {
        {"loneliness wins over boredom", {WhyReason::boredom, WhyReason::loneliness}, sensitive},
        {"lost sleep wins over stress", {WhyReason::stress, WhyReason::sleep}, sensitive},
        {"stress wins over habit", {WhyReason::habit, WhyReason::stress}, escape},
        {"procrastination", {WhyReason::procrastination}, escape},
        {"dopamine", {WhyReason::dopamine}, habit},
        {"fear of missing out", {WhyReason::fomo}, fallback},
        {"no reason", {}, fallback},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plainText(englishNote(40, {}, c.whys).paragraphs.at(1)), c.mirror);
    }
}

TEST_F(FounderNoteTest, TheFirstPreferredLanguagePicksRussianOrEnglish)
{
    struct Case
    {
        const char *name;
        QStringList preferred;
        bool russian;
    };
    const Case cases[] = {
        {"ru", {QStringLiteral("ru")}, true},
        {"ru-RU", {QStringLiteral("ru-RU"), QStringLiteral("en")}, true},
        {"en", {QStringLiteral("en"), QStringLiteral("ru")}, false},
        {"uk", {QStringLiteral("uk")}, false},
        {"none", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MacFounderNote note = MacFounderNoteComposer::compose(30, {ToxicApp::youtube}, {}, c.preferred);
        EXPECT_EQ(note.heading, c.russian ? QStringLiteral("привет, я ильван 👋") : QStringLiteral("hey, i'm ilvan 👋"));
        EXPECT_EQ(note.paragraphs.size(), 3);
        if (c.russian) {
            // The brand name stays as it is in every language.
            EXPECT_EQ(plainText(note.paragraphs.at(0)),
                      QStringLiteral(
                          "соло-разработчик, папа двоих. я терял вечера в YouTube — и дети заметили это раньше меня."));
            EXPECT_EQ(note.ctaTitle, QStringLiteral("давай настроим"));
        }
    }
}

TEST_F(FounderNoteTest, ThePrivacyLineSpeaksOfThisComputerInBothLanguages)
{
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ru")}) {
        for (int age : {27, 28}) {
            SCOPED_TRACE((language + QLatin1Char(' ') + QString::number(age)).toStdString());
            const MacFounderNote note = MacFounderNoteComposer::compose(age, {}, {}, {language});
            const QString privacy = plainText(note.paragraphs.at(2));
            EXPECT_FALSE(privacy.contains(QStringLiteral("mac"), Qt::CaseInsensitive)) << privacy.toStdString();
            EXPECT_TRUE(privacy.contains(language == QLatin1String("ru") ? QStringLiteral("этот компьютер")
                                                                         : QStringLiteral("this computer")))
                << privacy.toStdString();
        }
    }
}

TEST_F(FounderNoteTest, PreferredLocalizationsAreTheBundlesLanguagesInTheUsersOrder)
{
    const QStringList available = {QStringLiteral("en"), QStringLiteral("ru")};
    struct Case
    {
        const char *name;
        QStringList user;
        QStringList preferred;
    };
    const Case cases[] = {
        {"a region variant asks for the language",
         {QStringLiteral("ru-RU"), QStringLiteral("en-US")},
         {QStringLiteral("ru"), QStringLiteral("en")}},
        {"languages the bundle lacks are passed over",
         {QStringLiteral("uk-UA"), QStringLiteral("ru")},
         {QStringLiteral("ru")}},
        {"nothing matching falls back to English", {QStringLiteral("de-DE")}, {QStringLiteral("en")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Bundle::preferredLocalizations(available, c.user), c.preferred);
    }
    // The shipped bundle speaks English and Russian, so the Russian note can be reached.
    EXPECT_TRUE(Bundle::tamso().localizations().contains(QStringLiteral("ru")));
}
