#pragma once

#include <QColor>
#include <QWidget>

#include "TamsoMac/Models/MacTokenTransaction.h"

// One line of the balance screen's transaction list: the type's icon, the description and when, the
// signed amount and the category.
class MacTransactionRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacTransactionRow)

public:
    explicit MacTransactionRow(const MacTokenTransaction &transaction, QWidget *parent = nullptr);

    static QString symbol(MacTokenTransaction::TxType type);
    static QColor typeColor(MacTokenTransaction::TxType type);
    // "+1440", "-120", "0": no grouping.
    static QString amountText(qint64 amount);
    static QString localizedDescription(const QString &description);
    static QString localizedCategory(const QString &category);

protected:
    void paintEvent(QPaintEvent *event) override;
};
