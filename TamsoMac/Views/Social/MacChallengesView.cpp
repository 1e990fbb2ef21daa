#include "TamsoMac/Views/Social/MacChallengesView.h"

#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include <algorithm>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/GlassSegmentedPicker.h"
#include "TamsoMac/Components/PlainButton.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/QuietScrollArea.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Components/WidthCap.h"
#include "TamsoMac/Core/MacAvatarStore.h"
#include "TamsoMac/Core/MacChallengesMirror.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Views/Social/MacChallengeCard.h"
#include "TamsoMac/Views/Social/MacChallengeDetailSheet.h"
#include "TamsoMac/Views/Social/SocialPageParts.h"
#include "TamsoMac/Views/Stats/UsagePillRow.h"

using GlassPainting::white;

namespace {

bool isLive(const MacChallenge &challenge)
{
    return MacChallengeCard::isActiveForm(challenge);
}

} // namespace

MacChallengesView::MacChallengesView(QWidget *parent)
    : QWidget(parent)
    , m_picker(new GlassSegmentedPicker({{QVariant::fromValue(int(Tab::active)), QStringLiteral("active")},
                                         {QVariant::fromValue(int(Tab::history)), QStringLiteral("history")}},
                                        QVariant::fromValue(int(Tab::active))))
    , m_content(new QWidget())
    , m_contentLayout(new QVBoxLayout(m_content))
{
    setObjectName(QStringLiteral("MacChallengesView"));
    setAttribute(Qt::WA_TranslucentBackground);

    QVBoxLayout *layout = nullptr;
    QWidget *column = SocialPageParts::pageColumn(&layout);

    auto *header = new QWidget();
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(6);
    headerLayout->addWidget(SocialPageParts::pageTitle(QStringLiteral("challenges")));
    auto *subtitle
        = new PlainLabel(tamsoText(QStringLiteral("bet tokens with friends — whoever scrolls less wins the pot.")),
                         appFont(QStringLiteral("Outfit-Regular"), 13), white(0.55));
    subtitle->setCentredParagraph();
    headerLayout->addWidget(subtitle);
    layout->addWidget(header);

    m_picker->setObjectName(QStringLiteral("tabPicker"));
    layout->addWidget(m_picker, 0, Qt::AlignHCenter);

    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(12);
    layout->addWidget(m_content);

    layout->addSpacing(6);
    layout->addWidget(SocialPageParts::phoneHint(
        tamsoText(QStringLiteral("to create or respond to a challenge, open tamso on your iphone.")), 13, 12, true));
    layout->addStretch(1);

    QuietScrollArea::fill(this, new WidthCap(column, maxColumnWidth));

    connect(m_picker, &GlassSegmentedPicker::activated, this,
            [this](const QVariant &value) { setTab(Tab(value.toInt())); });
    MacAccountManager *account = MacAccountManager::shared();
    connect(account, &MacAccountManager::linkedUidChanged, this, &MacChallengesView::refresh);
    connect(account, &MacAccountManager::mirrorChanged, this, &MacChallengesView::refresh);
    connect(MacChallengesMirror::shared(), &MacChallengesMirror::challengesChanged, this, &MacChallengesView::refresh);
    connect(MacDayStreakManager::shared(), &MacDayStreakManager::currentStreakChanged, this,
            &MacChallengesView::refresh);
    connect(MacAvatarStore::shared(), &MacAvatarStore::selectedPresetIdChanged, this, &MacChallengesView::refresh);
    connect(MacAvatarStore::shared(), &MacAvatarStore::linkedFramesChanged, this, &MacChallengesView::refresh);
    refresh();
}

MacChallengesView::~MacChallengesView()
{
    // The sheet lives on the window's sheet layer and would outlive the page.
    if (m_sheet) {
        m_sheet->disconnect(this);
        m_sheet->dismiss();
    }
}

QList<MacChallenge> MacChallengesView::activeChallenges(const std::optional<QList<MacChallenge>> &challenges)
{
    QList<MacChallenge> list;
    for (const MacChallenge &challenge : challenges.value_or(QList<MacChallenge>())) {
        if (isLive(challenge))
            list.append(challenge);
    }
    // Undated challenges end in the distant future.
    std::stable_sort(list.begin(), list.end(), [](const MacChallenge &a, const MacChallenge &b) {
        if (!a.endsAt || !b.endsAt)
            return a.endsAt.has_value() && !b.endsAt.has_value();
        return *a.endsAt < *b.endsAt;
    });
    return list;
}

QList<MacChallenge> MacChallengesView::historyChallenges(const std::optional<QList<MacChallenge>> &challenges)
{
    QList<MacChallenge> list;
    for (const MacChallenge &challenge : challenges.value_or(QList<MacChallenge>())) {
        if (!isLive(challenge))
            list.append(challenge);
    }
    const auto key
        = [](const MacChallenge &challenge) { return challenge.endsAt ? challenge.endsAt : challenge.createdAt; };
    // Undated challenges finished in the distant past.
    std::stable_sort(list.begin(), list.end(), [&key](const MacChallenge &a, const MacChallenge &b) {
        const std::optional<QDateTime> left = key(a);
        const std::optional<QDateTime> right = key(b);
        if (!left || !right)
            return left.has_value() && !right.has_value();
        return *left > *right;
    });
    return list;
}

std::optional<QString> MacChallengesView::myInitial(const std::optional<MacAccountManager::MirroredAccount> &mirror)
{
    if (!mirror)
        return std::nullopt;
    for (const std::optional<QString> &name : {mirror->nickname, mirror->displayName}) {
        if (name && !name->isEmpty())
            return UsagePillRow::initial(*name);
    }
    return std::nullopt;
}

void MacChallengesView::setTab(Tab tab)
{
    m_picker->setSelection(QVariant::fromValue(int(tab)));
    if (tab == m_tab)
        return;
    m_tab = tab;
    refresh();
}

QString MacChallengesView::uid() const
{
    return MacAccountManager::shared()->linkedUid().value_or(QString());
}

void MacChallengesView::refresh()
{
    m_cards.clear();
    while (QLayoutItem *item = m_contentLayout->takeAt(0)) {
        // Nothing of the old content is on the call stack here: clicks open sheets, they never
        // refresh the list.
        delete item->widget();
        delete item;
    }

    const std::optional<QList<MacChallenge>> &all = MacChallengesMirror::shared()->challenges();
    if (!all) {
        m_contentState = QStringLiteral("loading");
        m_contentLayout->addWidget(SocialPageParts::loadingState());
        return;
    }
    const bool history = m_tab == Tab::history;
    const QList<MacChallenge> list = history ? historyChallenges(all) : activeChallenges(all);
    if (list.isEmpty()) {
        m_contentState = QStringLiteral("empty");
        m_contentLayout->addWidget(
            SocialPageParts::emptyState(history ? QStringLiteral("clock.arrow.circlepath") : QStringLiteral("trophy"),
                                        tamsoText(history ? QStringLiteral("no finished challenges yet")
                                                          : QStringLiteral("no active challenges"))));
        return;
    }
    m_contentState = QStringLiteral("list");
    const QString me = uid();
    const qint64 streak = MacDayStreakManager::shared()->currentStreak();
    const std::optional<QString> initial = myInitial(MacAccountManager::shared()->mirror());
    for (const MacChallenge &challenge : list) {
        auto *card = new MacChallengeCard(challenge, me, streak, initial, MacAvatarStore::shared());
        auto *button = new PlainButton(card);
        button->setObjectName(QStringLiteral("card-") + challenge.id);
        button->setAccessibleName(card->texts().title);
        connect(button, &QAbstractButton::clicked, this, [this, challenge] { select(challenge); });
        m_contentLayout->addWidget(button);
        m_cards.append(card);
    }
}

void MacChallengesView::select(const MacChallenge &challenge)
{
    if (m_sheet) {
        m_sheet->disconnect(this);
        m_sheet->dismiss();
    }
    m_selected = challenge;
    QPointer<MacChallengesView> self(this);
    auto *view = new MacChallengeDetailSheet(challenge, uid(), MacDayStreakManager::shared()->currentStreak(),
                                             myInitial(MacAccountManager::shared()->mirror()), MacAvatarStore::shared(),
                                             [self] {
                                                 if (self && self->m_sheet)
                                                     self->m_sheet->dismiss();
                                             });
    auto *sheet = new Sheet(view, MacChallengeDetailSheet::sheetSize);
    // The sheet has its own close button in its top bar.
    sheet->setShowsCloseButton(false);
    m_sheet = sheet;
    connect(sheet, &Sheet::dismissed, this, [this, sheet] {
        if (m_sheet == sheet) {
            m_sheet = nullptr;
            m_selected.reset();
        }
    });
    SheetHost::of(this)->present(sheet);
}
