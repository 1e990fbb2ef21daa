#include "TamsoMac/Views/Stats/UsageListSection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/GlassSegmentedPicker.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Views/Stats/OtherPillRow.h"
#include "TamsoMac/Views/Stats/UsagePillRow.h"

UsageListSection::UsageListSection(QWidget *parent)
    : QWidget(parent)
    , m_title(new PlainLabel(QString(), appFont(QStringLiteral("Outfit-SemiBold"), 16), Qt::white,
                             Qt::AlignLeft | Qt::AlignVCenter, this))
    , m_picker(new GlassSegmentedPicker(
          {{UsageDetailView::rawValue(UsageDetailView::UsageFilter::tracked), QStringLiteral("tracked")},
           {UsageDetailView::rawValue(UsageDetailView::UsageFilter::all), QStringLiteral("all")}},
          UsageDetailView::rawValue(m_filter), this))
    , m_emptyState(new QWidget(this))
    , m_layout(new QVBoxLayout(this))
{
    auto *header = new QHBoxLayout();
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(m_title, 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(m_picker, 0, Qt::AlignVCenter);

    auto *empty = new QVBoxLayout(m_emptyState);
    empty->setContentsMargins(0, 40, 0, 40);
    empty->setSpacing(8);
    auto *symbol
        = new SymbolView(QStringLiteral("chart.bar.doc.horizontal"), 40, GlassPainting::white(0.3), m_emptyState);
    empty->addWidget(symbol, 0, Qt::AlignHCenter);
    QLabel *emptyText = new PlainLabel(QString(), appFont(QStringLiteral("Outfit-Regular"), 14),
                                       GlassPainting::white(0.5), Qt::AlignHCenter, m_emptyState);
    emptyText->setText(tamsoText(QStringLiteral("no usage data yet")));
    empty->addWidget(emptyText, 0, Qt::AlignHCenter);

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(14);
    m_layout->addLayout(header);
    m_layout->addWidget(m_emptyState);

    connect(m_picker, &GlassSegmentedPicker::activated, this, [this](const QVariant &value) {
        if (const auto filter = UsageDetailView::filterFromRawValue(value.toString()))
            emit filterActivated(*filter);
    });
    setFilter(m_filter);
    setRows({});
}

void UsageListSection::setFilter(UsageDetailView::UsageFilter filter)
{
    m_filter = filter;
    m_title->setText(tamsoText(filter == UsageDetailView::UsageFilter::tracked ? QStringLiteral("tracked apps & sites")
                                                                               : QStringLiteral("all applications")));
    m_picker->setSelection(UsageDetailView::rawValue(filter));
}

void UsageListSection::setRows(const UsageDetailView::Rows &rows)
{
    if (m_built && rows == m_rows)
        return;
    // While today's list only ticks up (the same apps in the same order), the rows take the new times
    // in place: rebuilding them every few seconds would make the list flicker.
    if (m_built && sameShape(rows, m_rows)) {
        m_rows = rows;
        for (qsizetype i = 0; i < rows.top.size(); ++i) {
            const AppUsageEntry &entry = rows.top[i];
            static_cast<UsagePillRow *>(m_rowWidgets[i])
                ->setTimes(UsageDetailView::rowName(entry), entry.totalSeconds, rows.maxSeconds);
        }
        if (rows.otherCount >= 1)
            static_cast<OtherPillRow *>(m_rowWidgets.last())
                ->setTimes(rows.otherSeconds, rows.otherCount, rows.maxSeconds);
        return;
    }
    m_built = true;
    m_rows = rows;
    qDeleteAll(m_rowWidgets);
    m_rowWidgets.clear();
    for (const AppUsageEntry &entry : rows.top) {
        m_rowWidgets.append(new UsagePillRow(entry.bundleId, UsageDetailView::rowName(entry), entry.totalSeconds,
                                             rows.maxSeconds, barHeight, iconSize, this));
    }
    if (rows.otherCount >= 1)
        m_rowWidgets.append(
            new OtherPillRow(rows.otherSeconds, rows.otherCount, rows.maxSeconds, barHeight, iconSize, this));
    for (QWidget *row : std::as_const(m_rowWidgets)) {
        m_layout->addWidget(row);
        // Shown now, not on a later turn, so the section's size counts them from the start.
        row->show();
    }
    m_emptyState->setVisible(rows.isEmpty());
}

bool UsageListSection::sameShape(const UsageDetailView::Rows &a, const UsageDetailView::Rows &b)
{
    if (a.top.size() != b.top.size() || (a.otherCount >= 1) != (b.otherCount >= 1))
        return false;
    for (qsizetype i = 0; i < a.top.size(); ++i) {
        if (a.top[i].bundleId != b.top[i].bundleId)
            return false;
    }
    return true;
}

QString UsageListSection::title() const
{
    return m_title->text();
}

bool UsageListSection::showsEmptyState() const
{
    return !m_emptyState->isHidden();
}
