#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Core/MacLeaderboardLoader.h"
#include "TamsoMac/Models/MacRankingEntry.h"
#include "TamsoMac/Models/MacRankingPeriod.h"
#include "cloud/CloudCall.h"

class QAbstractButton;
class QVBoxLayout;

// The leaderboard of the linked user and the user's friends by the tokens each earned today, in the
// last 7 or in the last 30 days: a podium of the first three, rows from the fourth place, the user's
// own row highlighted and, when it lies below the podium, pinned under the list. It loads the ranking
// each time it is shown and each time another period is picked; an answer for a period the user has
// already left is dropped. An invite call to action opens the invite sheet.
class MacLeaderboardView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacLeaderboardView)

public:
    using Loader = std::function<CloudCall(MacRankingPeriod period, const QObject *context,
                                           MacLeaderboardLoader::Completion completion)>;

    static constexpr int maxColumnWidth = 560;
    // From this many friends on, the list no longer ends with the invitation.
    static constexpr int inviteFriendLimit = 5;

    // A page that asks the cloud, or the loader set for testing.
    explicit MacLeaderboardView(QWidget *parent = nullptr);
    // A page that asks `loader` instead of the cloud (screens without a backend).
    explicit MacLeaderboardView(Loader loader, QWidget *parent = nullptr);
    // What pages built without a loader ask from now on; none for the cloud again.
    static void setDefaultLoaderForTesting(Loader loader);
    ~MacLeaderboardView() override;

    static QString emptyMessage(MacRankingPeriod period);
    static QString periodTitle(MacRankingPeriod period);
    // Grouped by three with no-break spaces.
    static QString formatTokens(qint64 value);
    // The 1-based place of the linked user's first entry; none without a link or an entry.
    static std::optional<int> myRankPosition(const QList<MacRankingEntry> &entries, const std::optional<QString> &uid);
    // The rank bar shows only for a place below the podium.
    static bool showsRankBar(std::optional<int> position);
    // After a list, the invitation shows while the friends are not loaded or fewer than five.
    static bool showsInviteAfterList(const std::optional<qsizetype> &friendCount);

    MacRankingPeriod period() const { return m_period; }
    // A pick of the picker: another period loads its ranking; the same one does nothing.
    void setPeriod(MacRankingPeriod period);
    const QList<MacRankingEntry> &entries() const { return m_entries; }
    bool isLoading() const { return m_isLoading; }
    void loadRanking();

    bool showShareSheet() const { return m_shareSheet != nullptr; }
    void setShowShareSheet(bool show);
    Sheet *shareSheet() const { return m_shareSheet; }

    // What shows now: "loading", "empty" or "list".
    QString contentState() const { return m_contentState; }
    // The list's scroll area while the list shows.
    QScrollArea *listScrollArea() const { return m_listScroll; }
    bool showsPodium() const { return m_showsPodium; }
    // The places shown as rows, in order.
    QList<int> rowPlaces() const { return m_rowPlaces; }
    // The place of the highlighted row; none when no row is the user's.
    std::optional<int> highlightedRow() const { return m_highlightedRow; }
    // The place in the pinned bar; none while it is hidden.
    std::optional<int> rankBarPlace() const { return m_rankBarPlace; }
    bool showsInvite() const { return m_showsInvite; }
    QList<QAbstractButton *> periodButtons() const { return m_periodButtons; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    QColor auraAccent() const;
    bool isMe(const MacRankingEntry &entry) const;
    QImage profileImage(const MacRankingEntry &entry) const;
    QWidget *buildHeader();
    QWidget *buildRow(int place, const MacRankingEntry &entry, bool bar);
    QWidget *buildAvatar(const MacRankingEntry &entry);
    QWidget *buildInvite();
    void finishLoad(MacRankingPeriod period, const QList<MacRankingEntry> &entries);

    Loader m_loader;
    MacRankingPeriod m_period = MacRankingPeriod::day;
    QList<MacRankingEntry> m_entries;
    bool m_isLoading = false;
    CloudCall m_load;
    QPointer<Sheet> m_shareSheet;
    QList<QAbstractButton *> m_periodButtons;
    QVBoxLayout *m_body = nullptr;
    QPointer<QScrollArea> m_listScroll;
    QString m_contentState;
    bool m_showsPodium = false;
    QList<int> m_rowPlaces;
    std::optional<int> m_highlightedRow;
    std::optional<int> m_rankBarPlace;
    bool m_showsInvite = false;
};
