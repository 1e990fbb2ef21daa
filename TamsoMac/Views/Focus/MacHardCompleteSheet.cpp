#include "TamsoMac/Views/Focus/MacHardCompleteSheet.h"

#include <QLabel>
#include <QVBoxLayout>

MacHardCompleteSheet::MacHardCompleteSheet(const HardCompleteSummary &summary, std::function<void()> onClose,
                                           QWidget *parent)
    : QWidget(parent)
    , m_summary(summary)
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("MacHardCompleteSheet"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("MacHardCompleteSheet"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.35);"));
    layout->addWidget(label);
}
