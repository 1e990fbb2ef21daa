#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "TamsoMac/Components/PlainButton.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppInfo.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Models/RoadmapDocument.h"
#include "TamsoMac/Views/Shell/MacAboutSheet.h"
#include "TamsoMac/Views/Shell/MacContactSheet.h"
#include "TamsoMac/Views/Shell/MacRoadmapSheet.h"
#include "TestBackend.h"
#include "TestEnvironment.h"
#include "cloud/CloudApp.h"

using Answer = TestBackend::Answer;
using State = MacRoadmapSheet::State;

namespace {

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject text(const QString &value)
{
    return {{QStringLiteral("stringValue"), value}};
}

QJsonObject pollItem(const QString &id, const QString &title, const QJsonObject &votes)
{
    QJsonObject fields {{QStringLiteral("title"), text(title)}, {QStringLiteral("votes"), votes}};
    if (!id.isEmpty())
        fields.insert(QStringLiteral("id"), text(id));
    return {{QStringLiteral("mapValue"), QJsonObject {{QStringLiteral("fields"), fields}}}};
}

QJsonObject document(const QJsonArray &items)
{
    return {{QStringLiteral("fields"),
             QJsonObject {
                 {QStringLiteral("pollItems"),
                  QJsonObject {{QStringLiteral("arrayValue"), QJsonObject {{QStringLiteral("values"), items}}}}}}}};
}

QJsonObject integer(const QJsonValue &value)
{
    return {{QStringLiteral("integerValue"), value}};
}

} // namespace

class ShellSheetsTest : public TamsoTest
{
protected:
    void TearDown() override
    {
        m_sheet.reset();
        TamsoTest::TearDown();
        m_backend.stop();
    }

    void startBackend()
    {
        ASSERT_TRUE(m_backend.start());
        CloudApp::replaceForTesting(m_backend.config(), secretStorePointer());
    }

    template<typename T> T *show(T *sheet)
    {
        m_sheet.reset(sheet);
        sheet->resize(520, 600);
        sheet->show();
        return sheet;
    }

    TestBackend m_backend;
    std::unique_ptr<QWidget> m_sheet;
};

TEST_F(ShellSheetsTest, VoteCountsReadTheirTypedValue)
{
    struct Case
    {
        const char *name;
        QJsonObject value;
        qint64 votes;
    };
    const Case cases[] = {
        {"decimal text", integer(QStringLiteral("12")), 12},
        {"leading plus", integer(QStringLiteral("+7")), 7},
        {"negative", integer(QStringLiteral("-3")), -3},
        {"leading zeros", integer(QStringLiteral("007")), 7},
        {"blank inside: the double",
         {{QStringLiteral("integerValue"), QStringLiteral(" 5")}, {QStringLiteral("doubleValue"), 4.0}},
         4},
        {"decimal point and no double", integer(QStringLiteral("5.0")), 0},
        {"a number, not text", integer(5), 0},
        {"beyond 64 bits", integer(QStringLiteral("9223372036854775808")), 0},
        {"double truncated", {{QStringLiteral("doubleValue"), 12.9}}, 12},
        {"negative double truncated", {{QStringLiteral("doubleValue"), -3.7}}, -3},
        {"double as text", {{QStringLiteral("doubleValue"), QStringLiteral("3")}}, 0},
        {"huge double clamps", {{QStringLiteral("doubleValue"), 1e300}}, std::numeric_limits<qint64>::max()},
        {"integer wins over double",
         {{QStringLiteral("integerValue"), QStringLiteral("2")}, {QStringLiteral("doubleValue"), 9.0}},
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RoadmapDocument::intValue(c.value), c.votes);
    }
}

TEST_F(ShellSheetsTest, RoadmapDocumentsParse)
{
    // Equal votes keep document order; items without a title go; one without an id gets a new one.
    const auto parsed = RoadmapDocument::parse(json(document({
        pollItem(QStringLiteral("a"), QStringLiteral("A"), integer(QStringLiteral("5"))),
        pollItem(QStringLiteral("b"), QStringLiteral("B"), integer(QStringLiteral("9"))),
        pollItem(QStringLiteral("x"), QString(), integer(QStringLiteral("99"))),
        pollItem(QString(), QStringLiteral("C"), integer(QStringLiteral("5"))),
        pollItem(QStringLiteral("d"), QStringLiteral("D"), integer(QStringLiteral("-1"))),
    })));
    ASSERT_TRUE(parsed.has_value());
    QStringList titles;
    for (const auto &item : parsed->pollItems)
        titles.append(item.title);
    EXPECT_EQ(titles,
              QStringList({QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")}));
    EXPECT_EQ(parsed->pollItems.at(2).id.size(), 36);
    EXPECT_FALSE(parsed->hasWhatsNew);

    struct Case
    {
        const char *name;
        QByteArray body;
        bool ok;
        int items;
    };
    const Case cases[] = {
        {"not JSON", "<html>", false, 0},
        {"an array", "[]", false, 0},
        {"no fields", R"({"name": "x"})", false, 0},
        {"fields not an object", R"({"fields": []})", false, 0},
        {"empty fields", R"({"fields": {}})", true, 0},
        {"a string among the items",
         json(document({pollItem(QStringLiteral("a"), QStringLiteral("A"), {}), QStringLiteral("x")})), true, 0},
        {"an empty array value", R"({"fields": {"pollItems": {"arrayValue": {}}}})", true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = RoadmapDocument::parse(c.body);
        ASSERT_EQ(result.has_value(), c.ok);
        if (result) {
            EXPECT_EQ(result->pollItems.size(), c.items);
        }
    }

    const auto whatsNew = [](const QJsonObject &fields) {
        return RoadmapDocument::parse(json(
            {{QStringLiteral("fields"),
              QJsonObject {
                  {QStringLiteral("whatsNew"),
                   QJsonObject {{QStringLiteral("mapValue"), QJsonObject {{QStringLiteral("fields"), fields}}}}}}}}));
    };
    const auto card = whatsNew({{QStringLiteral("title"), text(QStringLiteral("New"))}});
    EXPECT_EQ(card->whatsNew, (RoadmapDocument::WhatsNew {QStringLiteral("New"), QString()}));
    const auto untitled = whatsNew({{QStringLiteral("body"), text(QStringLiteral("text"))}});
    EXPECT_TRUE(untitled->hasWhatsNew);
    EXPECT_FALSE(untitled->whatsNew.has_value());
}

TEST_F(ShellSheetsTest, RoadmapLoadsFailsAndRetries)
{
    startBackend();
    m_backend.setDocumentJson(
        QStringLiteral("config/feedback"),
        document({pollItem(QStringLiteral("a"), QStringLiteral("<b>Dark mode</b>"), integer(QStringLiteral("3")))})
            .value(QStringLiteral("fields"))
            .toObject());
    auto *roadmap = show(new MacRoadmapSheet());
    EXPECT_EQ(roadmap->state(), State::loading);
    ASSERT_TRUE(waitFor([&] { return roadmap->state() != State::loading; }));
    ASSERT_EQ(roadmap->state(), State::loaded);
    ASSERT_EQ(roadmap->pollItems().size(), 1);
    EXPECT_EQ(roadmap->pollItems().at(0).title, QStringLiteral("<b>Dark mode</b>"));
    EXPECT_FALSE(m_backend.requests().constLast().hasHeader("authorization"));

    // A missing document fails; retry shows the spinner, then the content.
    m_backend.scriptOnce(QStringLiteral("get"), Answer::json(404, {}));
    roadmap = show(new MacRoadmapSheet());
    ASSERT_TRUE(waitFor([&] { return roadmap->state() == State::failed; }));
    ASSERT_NE(roadmap->retryButton(), nullptr);
    roadmap->retryButton()->click();
    EXPECT_EQ(roadmap->state(), State::loading);
    ASSERT_TRUE(waitFor([&] { return roadmap->state() == State::loaded; }));

    // A server that never answers: the read gives up and offers retry.
    m_backend.scriptOnce(QStringLiteral("get"), Answer::hanging());
    roadmap = show(new MacRoadmapSheet());
    ASSERT_TRUE(waitFor([&] { return m_backend.requestCount(QStringLiteral("get")) == 3; }));
    advance(std::chrono::seconds(14));
    EXPECT_EQ(roadmap->state(), State::loading);
    advance(std::chrono::seconds(1));
    ASSERT_TRUE(waitFor([&] { return roadmap->state() == State::failed; }));
}

TEST_F(ShellSheetsTest, ContactMailsAndCopies)
{
    EXPECT_EQ(MacContactSheet::mailLink(QStringLiteral("hello@tamso.app")),
              QStringLiteral("mailto:hello@tamso.app?subject=tamso%20for%20Linux"));

    auto *contact = show(new MacContactSheet());
    contact->mailButton()->click();
    EXPECT_EQ(platform().workspace.openedUrls(),
              QList<QUrl>({QUrl(MacContactSheet::mailLink(AppInfo::supportEmail()))}));

    // Each press resets 1.6 s after itself; the later reset changes nothing.
    contact->copyButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), AppInfo::supportEmail());
    EXPECT_TRUE(contact->isCopied());
    EXPECT_EQ(contact->copyButton()->accessibleName(), QStringLiteral("copied!"));
    advance(std::chrono::milliseconds(1000));
    contact->copyButton()->click();
    advance(std::chrono::milliseconds(600));
    EXPECT_FALSE(contact->isCopied());
    advance(std::chrono::milliseconds(1000));
    EXPECT_FALSE(contact->isCopied());

    // Closed before the reset: nothing runs into the gone sheet.
    contact->copyButton()->click();
    m_sheet.reset();
    advance(std::chrono::seconds(2));
}

TEST_F(ShellSheetsTest, AboutShowsTheRunningVersionAndTheAuraTint)
{
    EXPECT_EQ(MacAboutSheet::versionLine(), QStringLiteral("tamso for Linux ") + AppInfo::appVersion());
    auto *about = show(new MacAboutSheet(MacDayStreakManager::shared()));
    ASSERT_FALSE(about->featureSymbols().isEmpty());
    EXPECT_EQ(about->featureSymbols().first()->color(), AppColors::brandPrimary());

    MacAccountManager::MirroredAccount mirror;
    mirror.streak = 3;
    MacAccountManager::shared()->setLinkedUidForTesting(QStringLiteral("u1"));
    MacAccountManager::shared()->setMirrorForTesting(mirror);
    EXPECT_EQ(about->featureSymbols().first()->color(), AuraLevel::getCurrentLevel(3)->glowColor());

    about->moreInfoButton()->click();
    EXPECT_EQ(platform().workspace.openedUrls(), QList<QUrl>({QUrl(AppInfo::websiteAddress())}));
}
