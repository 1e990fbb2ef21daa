#include "TamsoMac/Views/Focus/SummaryDetailRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Helpers/AppFonts.h"

SummaryDetailRow::SummaryDetailRow(const QString &icon, const QString &title, const QString &body, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_title(new PlainLabel(title, appFont(QStringLiteral("Outfit-SemiBold"), 14), Qt::white,
                             Qt::AlignLeft | Qt::AlignVCenter))
    , m_body(new PlainLabel(body, appFont(QStringLiteral("Outfit-Regular"), 12), GlassPainting::white(0.6),
                            Qt::AlignLeft | Qt::AlignTop))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *frame = new QWidget;
    frame->setFixedSize(22, 22);
    frame->setAttribute(Qt::WA_TranslucentBackground);
    auto *frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(new SymbolView(icon, 14, Qt::white), 0, Qt::AlignCenter);
    row->addWidget(frame, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(m_title);
    m_body->setWordWrap(true);
    texts->addWidget(m_body);
    row->addLayout(texts, 1);
}

QString SummaryDetailRow::title() const
{
    return m_title->text();
}

QString SummaryDetailRow::body() const
{
    return m_body->text();
}
