#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Models/MacChallenge.h"

class GlassSegmentedPicker;
class MacChallengeCard;
class QVBoxLayout;

// The challenges page of a linked account: the running and waiting challenges on one tab, the
// finished ones on the other, one card each, and the detail sheet of the card the user clicks.
// Nothing is made or answered here; the page says so and sends the user to the phone. It follows the
// account, the challenges mirror, the streak and the avatar store, and redraws on every change.
class MacChallengesView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacChallengesView)

public:
    enum class Tab { active, history };

    static constexpr int maxColumnWidth = 560;

    explicit MacChallengesView(QWidget *parent = nullptr);
    ~MacChallengesView() override;

    // Running and waiting challenges, soonest end first, undated last; equal ends keep their order.
    static QList<MacChallenge> activeChallenges(const std::optional<QList<MacChallenge>> &challenges);
    // Every other challenge, latest end (else creation) first, undated last; equal keys keep their order.
    static QList<MacChallenge> historyChallenges(const std::optional<QList<MacChallenge>> &challenges);
    // The first character of the nickname, else of the display name, upper-cased; none without either.
    static std::optional<QString> myInitial(const std::optional<MacAccountManager::MirroredAccount> &mirror);

    Tab tab() const { return m_tab; }
    void setTab(Tab tab);
    // The challenge whose sheet is open; none while none is.
    const std::optional<MacChallenge> &selected() const { return m_selected; }
    // Opens the detail sheet of a copy of the challenge.
    void select(const MacChallenge &challenge);
    Sheet *detailSheet() const { return m_sheet; }

    GlassSegmentedPicker *picker() const { return m_picker; }
    // The cards now listed, in their order.
    QList<MacChallengeCard *> cards() const { return m_cards; }
    // What the content shows now: "loading", "empty" or "list".
    QString contentState() const { return m_contentState; }

private:
    void refresh();
    QString uid() const;

    Tab m_tab = Tab::active;
    std::optional<MacChallenge> m_selected;
    QPointer<Sheet> m_sheet;
    GlassSegmentedPicker *m_picker;
    QWidget *m_content;
    QVBoxLayout *m_contentLayout;
    QString m_contentState;
    QList<MacChallengeCard *> m_cards;
};
