#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include "SocialPageTest.h"
#include "TamsoMac/Components/GlassSegmentedPicker.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Core/MacChallengesMirror.h"
#include "TamsoMac/Views/Social/MacChallengeCard.h"
#include "TamsoMac/Views/Social/MacChallengeDetailSheet.h"
#include "TamsoMac/Views/Social/MacChallengesView.h"

using namespace Qt::StringLiterals;
using Tab = MacChallengesView::Tab;
using Mirror = MacAccountManager::MirroredAccount;

namespace {

const QDateTime kDay = QDateTime(QDate(2026, 3, 1), QTime(12, 0));

MacChallenge challenge(const QString &id, const QString &status, std::optional<QDateTime> endsAt,
                       std::optional<QDateTime> createdAt = std::nullopt)
{
    MacChallenge c;
    c.id = id;
    c.typeRaw = u"moreTokens"_s;
    c.status = status;
    c.creatorUid = u"u1"_s;
    c.endsAt = endsAt;
    c.createdAt = createdAt;
    return c;
}

QStringList ids(const QList<MacChallenge> &challenges)
{
    QStringList list;
    for (const MacChallenge &c : challenges)
        list.append(c.id);
    return list;
}

QStringList cardIds(const MacChallengesView *page)
{
    QStringList list;
    for (const MacChallengeCard *card : page->cards())
        list.append(card->challenge().id);
    return list;
}

QString emptySymbol(const MacChallengesView *page)
{
    const auto *symbol = page->findChild<SymbolView *>(u"emptySymbol"_s);
    return symbol ? symbol->name() : QString();
}

} // namespace

class ChallengesViewTest : public SocialPageTest
{
};

TEST_F(ChallengesViewTest, TabsSplitAndOrderTheChallenges)
{
    const QList<MacChallenge> all {
        challenge(u"third"_s, u"active"_s, kDay.addDays(2)),
        challenge(u"first"_s, u"pending"_s, kDay),
        challenge(u"undated"_s, u"active"_s, std::nullopt),
        challenge(u"first-too"_s, u"active"_s, kDay),
        challenge(u"capital"_s, u"Pending"_s, kDay.addDays(-1)),
        challenge(u"by-creation"_s, u"completed"_s, std::nullopt, kDay.addDays(-3)),
        challenge(u"no-dates"_s, u"expired"_s, std::nullopt),
        challenge(u"latest"_s, u"forfeited"_s, kDay.addDays(-2)),
        challenge(u"odd-status"_s, u"archived"_s, kDay.addDays(-4)),
    };
    EXPECT_EQ(ids(MacChallengesView::activeChallenges(all)),
              (QStringList {u"first"_s, u"first-too"_s, u"third"_s, u"undated"_s}))
        << "soonest first, equal ends in the mirror's order, undated last";
    EXPECT_EQ(ids(MacChallengesView::historyChallenges(all)),
              (QStringList {u"capital"_s, u"latest"_s, u"by-creation"_s, u"odd-status"_s, u"no-dates"_s}))
        << "latest first, by creation without an end, neither date last, unknown statuses included";
    EXPECT_TRUE(MacChallengesView::activeChallenges(std::nullopt).isEmpty());
}

TEST_F(ChallengesViewTest, TheInitialComesFromTheNicknameElseTheDisplayName)
{
    struct Case
    {
        const char *name;
        std::optional<Mirror> mirror;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"no document yet", std::nullopt, std::nullopt},
        {"nickname first", Mirror {.nickname = u"mira"_s, .displayName = u"Ada"_s}, u"M"_s},
        {"an empty nickname gives way", Mirror {.nickname = u""_s, .displayName = u"ada"_s}, u"A"_s},
        {"a whole character", Mirror {.nickname = u"\U0001F44B\U0001F3FDhey"_s}, u"\U0001F44B\U0001F3FD"_s},
        {"neither", Mirror {}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MacChallengesView::myInitial(c.mirror), c.expected);
    }
}

TEST_F(ChallengesViewTest, LoadingThenEmptyStatesPerTab)
{
    MacChallengesView *page = show(new MacChallengesView());
    EXPECT_EQ(page->contentState(), u"loading"_s);
    page->setTab(Tab::history);
    EXPECT_EQ(page->contentState(), u"loading"_s) << "both tabs wait for the first delivery";

    MacChallengesMirror::shared()->setChallengesForTesting(QList<MacChallenge>());
    EXPECT_EQ(page->contentState(), u"empty"_s);
    EXPECT_EQ(emptySymbol(page), u"clock.arrow.circlepath"_s);
    page->setTab(Tab::active);
    EXPECT_EQ(emptySymbol(page), u"trophy"_s);
    EXPECT_EQ(page->picker()->selection().toInt(), int(Tab::active));
}

TEST_F(ChallengesViewTest, TheFixtureSplitsIntoTabsAndAClickOpensThatChallenge)
{
    linkFixtureAccount();
    MacChallengesView *page = show(new MacChallengesView());
    ASSERT_TRUE(waitFor(
        [&] { return MacChallengesMirror::shared()->challenges().value_or(QList<MacChallenge>()).size() == 7; }));

    EXPECT_EQ(cardIds(page), (QStringList {u"ch-app"_s, u"ch-tokens"_s, u"solo-scroll"_s}));
    // A click on the tab's segment switches the list.
    QTest::mouseClick(page->picker(), Qt::LeftButton, {}, page->picker()->segmentRects().at(1).center().toPoint());
    EXPECT_EQ(page->tab(), Tab::history);
    EXPECT_EQ(cardIds(page), (QStringList {u"ch-forfeit"_s, u"ch-scroll"_s, u"solo-app"_s, u"solo-tokens"_s}));

    // A click anywhere on a card opens its sheet at 440 × 560.
    MacChallengeCard *card = page->cards().at(1);
    QWidget *button = card->parentWidget();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 3, button->height() - 3));
    ASSERT_TRUE(page->selected().has_value());
    EXPECT_EQ(page->selected()->id, u"ch-scroll"_s);
    ASSERT_NE(page->detailSheet(), nullptr);
    EXPECT_EQ(page->detailSheet()->sheetSize(), QSize(440, 560));
    auto *sheet = qobject_cast<MacChallengeDetailSheet *>(page->detailSheet()->content());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->challenge().id, u"ch-scroll"_s);
    EXPECT_EQ(sheet->findChild<QLabel *>(u"headlineSecond"_s)->text(), u"you won!"_s);

    // The open sheet keeps the challenge as it was clicked while the list moves on.
    QList<MacChallenge> changed = *MacChallengesMirror::shared()->challenges();
    changed.removeIf([](const MacChallenge &c) { return c.id == u"ch-scroll"_s; });
    MacChallengesMirror::shared()->setChallengesForTesting(changed);
    EXPECT_FALSE(cardIds(page).contains(u"ch-scroll"_s));
    EXPECT_EQ(page->detailSheet()->content(), sheet);

    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(page->selected().has_value());
    EXPECT_EQ(page->detailSheet(), nullptr);

    // A page that goes (the link ended) takes its open sheet with it.
    page->select(page->cards().first()->challenge());
    ASSERT_NE(SheetHost::of(window.get())->currentSheet(), nullptr);
    delete page;
    EXPECT_EQ(SheetHost::of(window.get())->currentSheet(), nullptr);
}
