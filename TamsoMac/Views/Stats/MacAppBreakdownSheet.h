#pragma once

#include <QList>
#include <QString>

#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Models/AppUsageEntry.h"
#include "TamsoMac/Views/Stats/UsageDetailView.h"

class QAbstractButton;
class QLabel;
class QVBoxLayout;

// Where the social time of a period (or of the day chosen in the chart) went: one row per app or site
// of at least a minute, largest first as given, and one folded row for all shorter ones.
class MacAppBreakdownSheet final : public Sheet
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacAppBreakdownSheet)

public:
    static const QSize size;

    // entries: merged per usage key and sorted largest first; the sheet does not sort.
    MacAppBreakdownSheet(const QList<AppUsageEntry> &entries, const QString &periodTitle, QWidget *parent = nullptr);

    // The page's breakdown changed while the sheet is up.
    void setContent(const QList<AppUsageEntry> &entries, const QString &periodTitle);

    const QList<AppUsageEntry> &entries() const { return m_entries; }
    QString periodTitle() const;
    // The rows as shown: every entry of at least a minute, the rest folded.
    const UsageDetailView::Rows &rows() const { return m_rows; }
    QList<QWidget *> rowWidgets() const { return m_rowWidgets; }
    bool showsEmptyText() const;
    QAbstractButton *closeControl() const { return m_close; }

private:
    QList<AppUsageEntry> m_entries;
    UsageDetailView::Rows m_rows;
    QLabel *m_periodTitle;
    QAbstractButton *m_close;
    QVBoxLayout *m_list;
    QLabel *m_empty;
    QList<QWidget *> m_rowWidgets;
};
