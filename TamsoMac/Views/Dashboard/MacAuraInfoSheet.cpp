#include "TamsoMac/Views/Dashboard/MacAuraInfoSheet.h"

#include <QLabel>
#include <QVBoxLayout>

MacAuraInfoSheet::MacAuraInfoSheet(MacDayStreakManager *, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MacAuraInfoSheet"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("MacAuraInfoSheet"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.35);"));
    layout->addWidget(label);
}
