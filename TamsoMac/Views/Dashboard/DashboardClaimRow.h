#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

#include "TamsoMac/Views/Dashboard/DailyClaim.h"

class QAbstractButton;

// The bottom of yesterday's card: the claim button, the claimed line, the "claim on your iphone" line
// or the "no data yet" note, as the claim's state says.
class DashboardClaimRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DashboardClaimRow)

public:
    DashboardClaimRow(const DailyClaim &claim, const QColor &auraColor, std::function<void()> onClaim,
                      QWidget *parent = nullptr);

    DailyClaim::Row row() const { return m_row; }
    QAbstractButton *claimButton() const { return m_button; }

private:
    DailyClaim::Row m_row;
    QAbstractButton *m_button = nullptr;
};
