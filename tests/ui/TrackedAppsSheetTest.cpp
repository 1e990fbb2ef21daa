#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include "AppIds.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Views/Shell/MacTrackedAppsSheet.h"
#include "TestEnvironment.h"
#include "platform/UserDefaults.h"

namespace {

const QString kKey = MacTrackedAppsSheet::pickerChangedOnDateKey;

InstalledApplication app(const QString &id, const QString &name)
{
    return InstalledApplication {id, name, QIcon(), QStringLiteral("/usr/share/applications/") + id};
}

} // namespace

class TrackedAppsSheetTest : public TamsoTest
{
protected:
    void SetUp() override
    {
        TamsoTest::SetUp();
        platform().workspace.setInstalledApplications(
            {app(kEditor, QStringLiteral("Text Editor")), app(kTelegram, QStringLiteral("Telegram Desktop"))});
        selection()->setBundleIds({kTelegram, QStringLiteral("not.installed.App")});
        selection()->setDomains({QStringLiteral("youtube.com"), QStringLiteral("reddit.com")});
        m_window = std::make_unique<QWidget>();
        m_window->resize(960, 800);
        m_window->show();
    }
    void TearDown() override
    {
        m_window.reset();
        TamsoTest::TearDown();
    }

    static SocialSelection *selection() { return SocialSelection::shared(); }

    // Opens the sheet as the settings page does.
    MacTrackedAppsSheet *open()
    {
        m_sheet = MacTrackedAppsSheet::makeSheet(QSize(560, 620));
        SheetHost::of(m_window.get())->present(m_sheet);
        return qobject_cast<MacTrackedAppsSheet *>(m_sheet->content());
    }
    bool isOpen() const { return m_sheet && m_sheet->isPresented(); }
    void pressEscape() { QTest::keyClick(m_sheet, Qt::Key_Escape); }

    std::unique_ptr<QWidget> m_window;
    QPointer<Sheet> m_sheet;
};

TEST_F(TrackedAppsSheetTest, TheWarningComesFirstAndCancelChangesNothing)
{
    MacTrackedAppsSheet *editor = open();
    EXPECT_TRUE(editor->isWarningShown());
    // The suggested social app leads; a tracked id that is not installed does not count.
    EXPECT_EQ(editor->listedBundleIds(), QStringList({kTelegram, kEditor}));
    EXPECT_EQ(editor->pickedCount(), 3);
    editor->cancelButton()->click();
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(UserDefaults::standard()->contains(kKey));

    editor = open();
    EXPECT_TRUE(editor->isWarningShown());
    editor->continueButton()->click();
    EXPECT_FALSE(editor->isWarningShown());
}

TEST_F(TrackedAppsSheetTest, SearchFindsNamesInAnyCase)
{
    struct Case
    {
        const char *search;
        QStringList apps;
    };
    const Case cases[] = {
        {"", {kTelegram, kEditor}},
        {"TELEGRAM", {kTelegram}},
        {"edit", {kEditor}},
        // Ids are not names.
        {"keepcoder", {}},
    };
    MacTrackedAppsSheet *editor = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.search);
        editor->searchField()->setText(QString::fromLatin1(c.search));
        EXPECT_EQ(editor->listedBundleIds(), c.apps);
    }
    editor->searchField()->setText(QStringLiteral("TUBE"));
    EXPECT_EQ(editor->listedDomains(), QStringList({QStringLiteral("youtube.com")}));
    EXPECT_EQ(editor->addRow(), nullptr);
}

TEST_F(TrackedAppsSheetTest, TypedSitesOfferAnAddRow)
{
    struct Case
    {
        const char *typed;
        std::optional<QString> offered;
    };
    const Case cases[] = {
        {"  News.Example.ORG/today ", QStringLiteral("news.example.org")},
        {"https://www.example.net", QStringLiteral("example.net")},
        {"abc", std::nullopt},
        {"ab.c", std::nullopt},
        {"12.34", std::nullopt},
        {"a..com", std::nullopt},
        {"my site.com", std::nullopt},
        // Already listed.
        {"YouTube.com", std::nullopt},
        {"www.youtube.com", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(MacTrackedAppsSheet::addableDomain(QString::fromLatin1(c.typed), {}), c.offered);
    }

    MacTrackedAppsSheet *editor = open();
    editor->continueButton()->click();
    editor->searchField()->setText(QStringLiteral("News.Example.ORG/today"));
    ASSERT_NE(editor->addRow(), nullptr);
    EXPECT_EQ(editor->addRow()->accessibleName(), QStringLiteral("track news.example.org"));
    editor->addRow()->click();
    EXPECT_TRUE(editor->searchField()->text().isEmpty());
    EXPECT_TRUE(selection()->domains().contains(QStringLiteral("news.example.org")));
    EXPECT_TRUE(editor->listedDomains().contains(QStringLiteral("news.example.org")));
    const QStringList listed = editor->listedDomains();
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
}

TEST_F(TrackedAppsSheetTest, ClosesOnlyWithThreePicked)
{
    MacTrackedAppsSheet *editor = open();
    editor->continueButton()->click();
    editor->row(QStringLiteral("reddit.com"))->click();
    EXPECT_EQ(editor->pickedCount(), 2);
    EXPECT_EQ(editor->countLine()->text(), QStringLiteral("pick at least 3 — more is better: 2/3"));
    EXPECT_FALSE(editor->doneButton()->isEnabled());
    pressEscape();
    EXPECT_TRUE(isOpen());
    // The smaller selection is stored already.
    EXPECT_FALSE(selection()->domains().contains(QStringLiteral("reddit.com")));

    editor->row(kEditor)->click();
    EXPECT_EQ(editor->countLine()->text(), QStringLiteral("pick at least 3 — more is better: 3/3"));
    EXPECT_TRUE(editor->doneButton()->isEnabled());
    pressEscape();
    EXPECT_FALSE(isOpen());
}

TEST_F(TrackedAppsSheetTest, AChangeIsRecordedAsSoonAsItIsMade)
{
    UserDefaults *defaults = UserDefaults::standard();
    defaults->set(kKey, 100.0);
    MacTrackedAppsSheet *editor = open();
    editor->continueButton()->click();
    const double now = double(clock().now().toMSecsSinceEpoch()) / 1000.0;

    // Quitting now would keep the new selection: the change is on record before any "done".
    editor->row(kEditor)->click();
    EXPECT_DOUBLE_EQ(defaults->doubleValue(kKey), now);

    // Put back as it was: the earlier record returns, and closing writes nothing.
    editor->row(kEditor)->click();
    EXPECT_DOUBLE_EQ(defaults->doubleValue(kKey), 100.0);
    editor->doneButton()->click();
    EXPECT_FALSE(isOpen());
    EXPECT_DOUBLE_EQ(defaults->doubleValue(kKey), 100.0);

    // A change kept at closing is recorded with the closing time.
    editor = open();
    editor->continueButton()->click();
    editor->row(QStringLiteral("instagram.com"))->click();
    clock().advance(std::chrono::minutes(2));
    editor->doneButton()->click();
    EXPECT_DOUBLE_EQ(defaults->doubleValue(kKey), now + 120);
}
