#include <QAbstractButton>
#include <QPointer>
#include <QTest>

#include <memory>

#include "CloudTestFixture.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/SessionSummaryWindowManager.h"
#include "TamsoMac/Views/Focus/SurrenderRitualView.h"
#include "platform/Clock.h"

using namespace Qt::StringLiterals;

namespace {

using Answer = TestBackend::Answer;

const QString kFunction = QStringLiteral("consumeInstantReleaseFromMac");

} // namespace

// The ritual of a session started while linked: its instant release goes to the server, and the
// ritual follows the server's answer as it does a local one.
class SurrenderRitualServerTest : public CloudTest
{
protected:
    void SetUp() override
    {
        CloudTest::SetUp();
        linkPhoneAccount(1'000);
        m_window = std::make_unique<QWidget>();
        m_window->resize(960, 760);
        m_window->show();
    }

    void TearDown() override
    {
        m_window.reset();
        CloudTest::TearDown();
    }

    AppBlocker &blocker() { return *AppBlocker::shared(); }

    // Opens the ritual of a fresh 60-minute session staking 300 and asks for the instant release.
    SurrenderRitualView *releaseFromTheRitual()
    {
        EXPECT_TRUE(blocker().activateHard({QStringLiteral("ru.keepcoder.Telegram")}, {}, 300, 60));
        auto *ritual = new SurrenderRitualView(
            *blocker().hardSession(), Qt::red, [] {}, &blocker());
        m_sheet = new Sheet(ritual, SurrenderRitualView::sheetSize);
        SheetHost::of(m_window.get())->present(m_sheet);
        for (int click = 0; click < 2; ++click)
            QTest::mouseClick(ritual->instantLink(), Qt::LeftButton, {}, ritual->instantLink()->rect().center());
        EXPECT_TRUE(ritual->instantInFlight());
        return ritual;
    }
    bool ritualOpen() { return m_sheet && SheetHost::of(m_window.get())->currentSheet() == m_sheet; }

    std::unique_ptr<QWidget> m_window;
    QPointer<Sheet> m_sheet;
};

TEST_F(SurrenderRitualServerTest, TheServersApprovalClosesTheRitual)
{
    backend.scriptOnce(kFunction, Answer::result({{u"success"_s, true}}));
    releaseFromTheRitual();
    ASSERT_TRUE(waitFor([this] { return !ritualOpen(); }));
    EXPECT_FALSE(blocker().hardSession());
    ASSERT_TRUE(waitFor([] { return SessionSummaryWindowManager::shared()->surrenderSummary().has_value(); }));
    EXPECT_EQ(SessionSummaryWindowManager::shared()->surrenderSummary()->stakedLost, 600);
}

TEST_F(SurrenderRitualServerTest, TheServersRefusalShowsItsQuotaAndKeepsTheSession)
{
    const double availableAt = Clock::current().nowSeconds() + 3 * 86'400 - 3'600;
    backend.scriptOnce(kFunction,
                       Answer::result({{u"success"_s, false},
                                       {u"reason"_s, u"cooldown"_s},
                                       {u"availableAt"_s, availableAt},
                                       {u"level"_s, u"monthly"_s}}));
    SurrenderRitualView *ritual = releaseFromTheRitual();
    ASSERT_TRUE(waitFor([ritual] { return !ritual->instantInFlight(); }));
    EXPECT_EQ(ritual->instantSlotText(), QStringLiteral("instant release used — monthly quota refills in 3 days"));
    EXPECT_TRUE(ritualOpen());
    EXPECT_TRUE(blocker().hardSession());
}
