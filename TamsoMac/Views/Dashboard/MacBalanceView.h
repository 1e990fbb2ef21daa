#pragma once

#include <QList>
#include <QWidget>

#include <optional>

#include "TamsoMac/Components/AnimatedValue.h"
#include "TamsoMac/Components/FrameTicker.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Models/MacTokenTransaction.h"
#include "TamsoMac/Views/Dashboard/BalanceChart.h"

class AppBlocker;
class BalanceChartSection;
class QAbstractButton;
class QScrollArea;
class QVBoxLayout;
class TamsoAnimatedBackground;

// The balance screen: the balance as a large number that rolls to its value, whether it comes from
// the phone, the balance history while unlinked, and the recent transactions, newest first, 20 more
// each time the list's end scrolls into view.
class MacBalanceView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacBalanceView)

public:
    static constexpr int firstPage = 25;
    static constexpr int pageStep = 20;

    explicit MacBalanceView(AppBlocker *blocker, QWidget *parent = nullptr);

    // Unlinked: the local ledger's own entries. Linked: the phone's entries that are not this
    // desktop's own, then this account's local spends and refunds. Newest first, stable.
    static QList<MacTokenTransaction>
    sortedTransactions(const QList<MacTokenTransaction> &ledger, const std::optional<QString> &linkedUid,
                       const std::optional<MacAccountManager::MirroredAccount> &mirror);

    bool isSyncing() const;
    BalanceChart::BalancePeriod selectedPeriod() const { return m_selectedPeriod; }
    void setSelectedPeriod(BalanceChart::BalancePeriod period);
    // The number shown: its digits roll from fromBalance to targetBalance as rollProgress goes from 0
    // to 1 (eased).
    qint64 targetBalance() const { return m_targetBalance; }
    qint64 fromBalance() const { return m_fromBalance; }
    double rollProgress() const;
    int displayedTransactionsCount() const { return m_displayedTransactionsCount; }
    int listedRowCount() const;
    BalanceChartSection *chartSection() const { return m_chartSection; }
    // The end of the list came into view: list more, if there are.
    void showMoreTransactions();

    void updateAnimatedBalance();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void rebuild();
    void rebuildList();
    void refreshChart();
    void checkListEnd();
    QWidget *buildBalanceCard();

    AppBlocker *m_blocker;
    BalanceChart::BalancePeriod m_selectedPeriod = BalanceChart::BalancePeriod::week;
    qint64 m_fromBalance = 0;
    qint64 m_targetBalance = 0;
    AnimatedValue m_roll {1};
    int m_displayedTransactionsCount = firstPage;
    std::optional<qint64> m_lastMirrorBalance;

    TamsoAnimatedBackground *m_background;
    QScrollArea *m_scroll;
    QVBoxLayout *m_column;
    QWidget *m_balanceCard = nullptr;
    QWidget *m_numberView = nullptr;
    BalanceChartSection *m_chartSection = nullptr;
    QWidget *m_list = nullptr;
    QWidget *m_listEnd = nullptr;
    QAbstractButton *m_backButton;
    FrameTicker m_ticker;
};
