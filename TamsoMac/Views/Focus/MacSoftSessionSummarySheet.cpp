#include "TamsoMac/Views/Focus/MacSoftSessionSummarySheet.h"

#include <QLabel>
#include <QVBoxLayout>

MacSoftSessionSummarySheet::MacSoftSessionSummarySheet(const SoftSessionSummary &summary, std::function<void()> onClose,
                                                       QWidget *parent)
    : QWidget(parent)
    , m_summary(summary)
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("MacSoftSessionSummarySheet"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("MacSoftSessionSummarySheet"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.35);"));
    layout->addWidget(label);
}
