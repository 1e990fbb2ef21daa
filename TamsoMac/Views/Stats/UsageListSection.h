#pragma once

#include <QList>
#include <QWidget>

#include "TamsoMac/Views/Stats/UsageDetailView.h"

class GlassSegmentedPicker;
class QLabel;
class QVBoxLayout;

// A usage list with its title and the tracked/all picker: one row per app or site, then the folded
// row, or a quiet empty state when there is nothing to show. The filter lives with the owner; the
// picker reports each choice through filterActivated().
class UsageListSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UsageListSection)

public:
    static constexpr qreal barHeight = 48;
    static constexpr qreal iconSize = 28;

    explicit UsageListSection(QWidget *parent = nullptr);

    void setFilter(UsageDetailView::UsageFilter filter);
    UsageDetailView::UsageFilter filter() const { return m_filter; }
    // Rebuilds the rows when they differ from those shown.
    void setRows(const UsageDetailView::Rows &rows);
    const UsageDetailView::Rows &rows() const { return m_rows; }

    QString title() const;
    bool showsEmptyState() const;
    GlassSegmentedPicker *picker() const { return m_picker; }
    // The row widgets in order: the app rows, then the folded row when there is one.
    QList<QWidget *> rowWidgets() const { return m_rowWidgets; }

    // The same rows for the same keys, only their times may differ.
    static bool sameShape(const UsageDetailView::Rows &a, const UsageDetailView::Rows &b);

signals:
    void filterActivated(UsageDetailView::UsageFilter filter);

private:
    UsageDetailView::UsageFilter m_filter = UsageDetailView::UsageFilter::tracked;
    UsageDetailView::Rows m_rows;
    bool m_built = false;
    QLabel *m_title;
    GlassSegmentedPicker *m_picker;
    QWidget *m_emptyState;
    QVBoxLayout *m_layout;
    QList<QWidget *> m_rowWidgets;
};
