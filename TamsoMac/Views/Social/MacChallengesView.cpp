#include "TamsoMac/Views/Social/MacChallengesView.h"

#include <QLabel>
#include <QVBoxLayout>

MacChallengesView::MacChallengesView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MacChallengesView"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("MacChallengesView"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.35);"));
    layout->addWidget(label);
}
