#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

#include <limits>

#include "FocusTestSupport.h"
#include "TamsoMac/Views/Focus/FocusNumberField.h"
#include "TamsoMac/Views/Focus/MacCustomValueButton.h"

using namespace std::chrono_literals;

class CustomValueEditorTest : public FocusTest
{
protected:
    // A chip as a card holds it: the value and the selection live here and follow what the chip writes.
    MacCustomValueButton *chip(qint64 minValue, qint64 maxValue, qint64 defaultValue)
    {
        auto *button = new MacCustomValueButton(m_value, false, minValue, maxValue, defaultValue, Qt::red, false);
        QObject::connect(button, &MacCustomValueButton::valueEdited, button, [this](qint64 v) { m_value = v; });
        QObject::connect(button, &MacCustomValueButton::activated, button, [this] { m_active = true; });
        button->setParent(window());
        button->setGeometry(10, 10, 90, MacCustomValueButton::chipHeight);
        button->show();
        window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window()));
        return button;
    }

    // A click on the pencil, then the focus moves in on the next turns.
    FocusNumberField *activate(MacCustomValueButton *button)
    {
        click(button->pencilButton());
        scheduler().runPending();
        return button->field();
    }

    // Typing replaces the selected text, as after activation; text beyond ASCII comes as one input, as
    // an input method or a paste gives it.
    static void type(FocusNumberField *field, const QString &text)
    {
        field->setFocus();
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(field, text);
        else
            field->insert(text);
    }

    qint64 m_value = 0;
    bool m_active = false;
};

TEST_F(CustomValueEditorTest, TheValueStaysWithinItsBounds)
{
    MacCustomValueButton *button = chip(10, 1000, 200);
    FocusNumberField *field = activate(button);
    ASSERT_TRUE(field);
    EXPECT_TRUE(m_active);
    EXPECT_EQ(m_value, 200);
    EXPECT_EQ(field->text(), QStringLiteral("200"));
    EXPECT_EQ(field->selectedText(), QStringLiteral("200")) << "typing replaces the whole number";
    EXPECT_EQ(platform().workspace.thisApplicationActivations(), 2) << "on the click and on the focus";

    // Below the minimum: the hint shows, the value is already held at the bound.
    field->selectAll();
    type(field, QStringLiteral("5"));
    EXPECT_EQ(field->text(), QStringLiteral("5"));
    EXPECT_TRUE(button->typedBelowMin());
    EXPECT_EQ(m_value, 10);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("10"));
    EXPECT_EQ(m_value, 10);
    EXPECT_FALSE(button->typedBelowMin());
    EXPECT_FALSE(field->hasFocus()) << "Return lets go of the keyboard";
    EXPECT_TRUE(button->isActive()) << "and the chip stays the choice";

    // Above the maximum: the value follows at once, the text at the commit.
    field->selectAll();
    type(field, QStringLiteral("5000"));
    EXPECT_EQ(m_value, 1000);
    EXPECT_EQ(field->text(), QStringLiteral("5000"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("1000"));

    // Emptied and left: the default.
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(m_value, 1000) << "nothing typed, nothing changes yet";
    field->clearFocus();
    EXPECT_EQ(m_value, 200);
    EXPECT_EQ(field->text(), QStringLiteral("200"));

    // A small balance: activation starts from the maximum, not the default.
    m_active = false;
    MacCustomValueButton *small = chip(10, 50, 200);
    activate(small);
    EXPECT_EQ(m_value, 50);
}

TEST_F(CustomValueEditorTest, OnlyNumericCharactersStay)
{
    struct Case
    {
        const char *name;
        QString typed;
        QString kept;
    };
    const Case cases[] = {
        {"letters between digits go", QStringLiteral("12a3"), QStringLiteral("123")},
        {"grouping goes", QStringLiteral("1,000"), QStringLiteral("1000")},
        {"signs and spaces go", QStringLiteral("- 4 2"), QStringLiteral("42")},
        {"an Arabic-Indic three stays", QStringLiteral("٣"), QStringLiteral("٣")},
        {"a fraction stays", QStringLiteral("½"), QStringLiteral("½")},
        {"a digit outside the basic plane stays", QStringLiteral("\U0001D7D8"), QStringLiteral("\U0001D7D8")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FocusNumberField::numericOnly(c.typed), c.kept);
    }

    MacCustomValueButton *button = chip(10, 1000, 200);
    FocusNumberField *field = activate(button);
    field->selectAll();
    type(field, QStringLiteral("1a2"));
    EXPECT_EQ(field->text(), QStringLiteral("12"));
    QGuiApplication::clipboard()->setText(QStringLiteral("1,000"));
    field->selectAll();
    field->paste();
    EXPECT_EQ(field->text(), QStringLiteral("1000")) << "a pasted amount loses its separator";
    EXPECT_EQ(m_value, 1000);

    // A digit of another script is kept but is no number: the value waits, the commit takes the default.
    field->selectAll();
    type(field, QStringLiteral("٣"));
    EXPECT_EQ(field->text(), QStringLiteral("٣"));
    EXPECT_EQ(m_value, 1000);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(m_value, 200);
}

TEST_F(CustomValueEditorTest, ParsingTakesOnlyWhatFitsSixtyFourBits)
{
    struct Case
    {
        const char *name;
        QString text;
        std::optional<qint64> parsed;
    };
    const Case cases[] = {
        {"plain digits", QStringLiteral("120"), 120},
        {"a plus sign", QStringLiteral("+7"), 7},
        {"a minus sign", QStringLiteral("-7"), -7},
        {"empty", QString(), std::nullopt},
        {"a sign alone", QStringLiteral("-"), std::nullopt},
        {"another script's digit", QStringLiteral("٣"), std::nullopt},
        {"the largest number", QStringLiteral("9223372036854775807"), std::numeric_limits<qint64>::max()},
        {"one more", QStringLiteral("9223372036854775808"), std::nullopt},
        {"the smallest number", QStringLiteral("-9223372036854775808"), std::numeric_limits<qint64>::min()},
        {"twenty digits", QStringLiteral("12345678901234567890"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FocusNumberField::parse(c.text), c.parsed);
    }
    EXPECT_EQ(MacCustomValueButton::committedValue(QStringLiteral("12345678901234567890"), 10, 1000, 200), 200)
        << "too long for a number: the default, not the maximum";
}

TEST_F(CustomValueEditorTest, AChipChosenByItsCardShowsTheHeldValueReadyToType)
{
    m_value = 340;
    MacCustomValueButton *button = chip(10, 1000, 200);
    EXPECT_FALSE(button->field()) << "a pencil while a preset is the choice";
    button->setActive(true);
    scheduler().runPending();
    ASSERT_TRUE(button->field());
    EXPECT_EQ(button->field()->text(), QStringLiteral("340"));
    EXPECT_EQ(button->field()->selectedText(), QStringLiteral("340"));

    // The card takes the choice back: the field goes, and nothing is committed from it.
    button->setActive(false);
    EXPECT_FALSE(button->field());
    EXPECT_EQ(m_value, 340);
}
