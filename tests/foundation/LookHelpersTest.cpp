#include <QLocale>
#include <QTextBlock>
#include <QTextDocument>

#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/MixedText.h"
#include "TamsoMac/Helpers/NumberFormat.h"
#include "TestEnvironment.h"

namespace {

// Expected amounts are written with ordinary spaces where the no-break spaces go.
QString nbsp(const char *text)
{
    return QString::fromLatin1(text).replace(u' ', QChar(0x00A0));
}

struct Fragment
{
    QString text;
    QTextCharFormat format;
};

// What a label shows for a rich text: its plain text and its runs.
QList<Fragment> fragmentsOf(const QTextDocument &document)
{
    QList<Fragment> fragments;
    for (QTextBlock block = document.begin(); block != document.end(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            fragments.append({ it.fragment().text(), it.fragment().charFormat() });
    }
    return fragments;
}

} // namespace

class LookHelpersTest : public TamsoTest
{
};

TEST_F(LookHelpersTest, AmountsGroupByThreesWithNoBreakSpaces)
{
    struct Case
    {
        const char *name;
        qint64 value;
        QString expected;
    };
    const Case cases[] = {
        { "zero is a single digit", 0, nbsp("0") },
        { "three digits stay together", 999, nbsp("999") },
        { "a thousand has one gap", 1000, nbsp("1 000") },
        { "a million has two gaps", 1000000, nbsp("1 000 000") },
        { "the minus stays in front", -1234, nbsp("-1 234") },
        { "a short negative has no gap", -999, nbsp("-999") },
        { "the smallest value has all its digits", std::numeric_limits<qint64>::min(),
            nbsp("-9 223 372 036 854 775 808") },
        { "the largest value", std::numeric_limits<qint64>::max(), nbsp("9 223 372 036 854 775 807") },
    };
    // Digits stay ASCII whatever the locale writes natively.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(thinSpaced(c.value), c.expected);
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST_F(LookHelpersTest, MixedTextJoinsRunsEachInItsOwnFont)
{
    QTextDocument document;
    document.setHtml(mixedText({ { appFont(QStringLiteral("InstrumentSerif-Regular"), 26), QStringLiteral("tracked ") },
        { appFont(QStringLiteral("InstrumentSerif-Italic"), 26), QStringLiteral("apps") } }));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("tracked apps"));
    const auto fragments = fragmentsOf(document);
    ASSERT_EQ(fragments.size(), 2);
    EXPECT_EQ(fragments[0].text, QStringLiteral("tracked "));
    EXPECT_FALSE(fragments[0].format.font().italic());
    EXPECT_EQ(fragments[1].text, QStringLiteral("apps"));
    EXPECT_TRUE(fragments[1].format.font().italic());
    for (const Fragment &fragment : fragments) {
        EXPECT_EQ(fragment.format.font().family(), QStringLiteral("Instrument Serif"));
        EXPECT_EQ(fragment.format.font().pixelSize(), 26);
        // The font and nothing else: no colour, no underline, no link.
        EXPECT_FALSE(fragment.format.hasProperty(QTextFormat::ForegroundBrush));
        EXPECT_FALSE(fragment.format.isAnchor());
        EXPECT_FALSE(fragment.format.fontUnderline());
    }
}

TEST_F(LookHelpersTest, MixedTextShowsMarkupAndSpacesAsWritten)
{
    const QString text = QStringLiteral("<b>5 & 6</b>  &amp; <a href=\"x\">x</a> ");
    QTextDocument document;
    document.setHtml(mixedText({ { appFont(QStringLiteral("Outfit-SemiBold"), 13), text } }));
    EXPECT_EQ(document.toPlainText(), text);
    const auto fragments = fragmentsOf(document);
    ASSERT_EQ(fragments.size(), 1);
    EXPECT_EQ(fragments[0].format.font().weight(), QFont::DemiBold);
    EXPECT_FALSE(fragments[0].format.isAnchor());

    EXPECT_TRUE(mixedText({}).isEmpty());
}
