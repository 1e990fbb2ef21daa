#include "TamsoMac/Views/Focus/MacPostSurrenderSheet.h"

#include <QLabel>
#include <QVBoxLayout>

MacPostSurrenderSheet::MacPostSurrenderSheet(const HardSurrenderSummary &summary, std::function<void()> onClose,
                                             QWidget *parent)
    : QWidget(parent)
    , m_summary(summary)
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("MacPostSurrenderSheet"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("MacPostSurrenderSheet"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.35);"));
    layout->addWidget(label);
}
