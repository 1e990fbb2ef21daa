#include "TamsoMac/Views/Focus/FocusBlockedSummary.h"

#include <QHBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Helpers/AppFonts.h"

FocusBlockedSummary::FocusBlockedSummary(QWidget *parent)
    : QWidget(parent)
    , m_label(new PlainLabel(QString(), appFont(QStringLiteral("Outfit-Regular"), 12), GlassPainting::white(0.6),
                             Qt::AlignLeft | Qt::AlignVCenter))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new SymbolView(QStringLiteral("apps.iphone"), 11, GlassPainting::white(0.5)), 0, Qt::AlignVCenter);
    m_label->setWordWrap(true);
    row->addWidget(m_label, 1);
}

QString FocusBlockedSummary::text() const
{
    return m_label->text();
}

void FocusBlockedSummary::setText(const QString &text)
{
    m_label->setText(text);
}
