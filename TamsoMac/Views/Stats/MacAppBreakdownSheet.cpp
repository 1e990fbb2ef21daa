#include "TamsoMac/Views/Stats/MacAppBreakdownSheet.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/QuietScrollArea.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/MixedText.h"
#include "TamsoMac/Helpers/Symbol.h"
#include "TamsoMac/Views/Stats/OtherPillRow.h"
#include "TamsoMac/Views/Stats/UsageListSection.h"
#include "TamsoMac/Views/Stats/UsagePillRow.h"

namespace {

// The round close control of the sheet's header.
class CloseButton final : public QAbstractButton
{
public:
    explicit CloseButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setFixedSize(28, 28);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(tamsoText(QStringLiteral("close")));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(GlassPainting::white(isDown() ? 0.14 : 0.08));
        painter.drawEllipse(QRectF(rect()));
        Symbol::paint(&painter, QRectF(8, 8, 12, 12), QStringLiteral("xmark"), GlassPainting::white(0.7));
    }

    bool hitButton(const QPoint &pos) const override
    {
        const QPointF d = QPointF(pos) - QRectF(rect()).center();
        return d.x() * d.x() + d.y() * d.y() <= 14.0 * 14.0;
    }
};

} // namespace

const QSize MacAppBreakdownSheet::size(460, 520);

MacAppBreakdownSheet::MacAppBreakdownSheet(const QList<AppUsageEntry> &entries, const QString &periodTitle,
                                           QWidget *parent)
    : Sheet(size, parent)
    , m_periodTitle(new PlainLabel(QString(), appFont(QStringLiteral("Outfit-Medium"), 13), GlassPainting::white(0.5),
                                   Qt::AlignLeft | Qt::AlignVCenter, this))
    , m_close(new CloseButton(this))
    , m_list(nullptr)
    , m_empty(new PlainLabel(QString(), appFont(QStringLiteral("Outfit-Regular"), 15), GlassPainting::white(0.5)))
{
    setObjectName(QStringLiteral("MacAppBreakdownSheet"));
    setShowsCloseButton(false);
    setBackgroundColor(QColor::fromRgbF(0.09f, 0.09f, 0.12f));

    auto *title = new QLabel(this);
    // Our own screen texts only, each run escaped by mixedText.
    title->setTextFormat(Qt::RichText);
    title->setText(mixedText({
        {appFont(QStringLiteral("InstrumentSerif-Regular"), 30), tamsoText(QStringLiteral("where "))},
        {appFont(QStringLiteral("InstrumentSerif-Italic"), 30), tamsoText(QStringLiteral("your time"))},
        {appFont(QStringLiteral("InstrumentSerif-Regular"), 30), tamsoText(QStringLiteral(" went"))},
    }));
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(titlePalette);

    auto *titles = new QVBoxLayout();
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(4);
    titles->addWidget(title);
    titles->addWidget(m_periodTitle);
    auto *header = new QHBoxLayout();
    header->setContentsMargins(20, 20, 20, 12);
    header->addLayout(titles);
    header->addStretch(1);
    header->addWidget(m_close, 0, Qt::AlignTop);

    m_empty->setContentsMargins(0, 32, 0, 32);
    m_empty->setText(tamsoText(QStringLiteral("no usage data yet")));

    auto *listContent = new QWidget();
    m_list = new QVBoxLayout(listContent);
    m_list->setContentsMargins(20, 0, 20, 20);
    m_list->setSpacing(14);
    m_list->addWidget(m_empty);
    m_list->addStretch(1);
    auto *scroll = new QuietScrollArea(listContent, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(scroll, 1);

    connect(m_close, &QAbstractButton::clicked, this, &Sheet::dismiss);
    setContent(entries, periodTitle);
}

void MacAppBreakdownSheet::setContent(const QList<AppUsageEntry> &entries, const QString &periodTitle)
{
    m_periodTitle->setText(periodTitle);
    if (!m_rowWidgets.isEmpty() && entries == m_entries)
        return;
    m_entries = entries;
    const UsageDetailView::Rows rows = UsageDetailView::rows(entries, std::nullopt);
    // A period with today in it ticks up every few seconds with the same apps in the same order: the
    // rows take the new times in place instead of being made (and their icons looked up) again.
    if (!m_rowWidgets.isEmpty() && UsageListSection::sameShape(rows, m_rows)) {
        m_rows = rows;
        for (qsizetype i = 0; i < rows.top.size(); ++i) {
            const AppUsageEntry &entry = rows.top[i];
            static_cast<UsagePillRow *>(m_rowWidgets[i])
                ->setTimes(UsageDetailView::rowName(entry), entry.totalSeconds, rows.maxSeconds);
        }
        if (rows.otherCount > 0)
            static_cast<OtherPillRow *>(m_rowWidgets.last())
                ->setTimes(rows.otherSeconds, rows.otherCount, rows.maxSeconds);
        return;
    }
    m_rows = rows;
    qDeleteAll(m_rowWidgets);
    m_rowWidgets.clear();
    QWidget *listContent = m_list->parentWidget();
    for (const AppUsageEntry &entry : std::as_const(m_rows.top)) {
        m_rowWidgets.append(new UsagePillRow(entry.bundleId, UsageDetailView::rowName(entry), entry.totalSeconds,
                                             m_rows.maxSeconds, UsageListSection::barHeight, UsageListSection::iconSize,
                                             listContent));
    }
    if (m_rows.otherCount > 0) {
        m_rowWidgets.append(new OtherPillRow(m_rows.otherSeconds, m_rows.otherCount, m_rows.maxSeconds,
                                             UsageListSection::barHeight, UsageListSection::iconSize, listContent));
    }
    for (int i = 0; i < m_rowWidgets.size(); ++i) {
        m_list->insertWidget(i, m_rowWidgets[i]);
        m_rowWidgets[i]->show();
    }
    m_empty->setVisible(entries.isEmpty());
}

QString MacAppBreakdownSheet::periodTitle() const
{
    return m_periodTitle->text();
}

bool MacAppBreakdownSheet::showsEmptyText() const
{
    return !m_empty->isHidden();
}
