#include "TamsoMac/Views/Social/MacLeaderboardView.h"

#include <QLabel>
#include <QVBoxLayout>

MacLeaderboardView::MacLeaderboardView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MacLeaderboardView"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("MacLeaderboardView"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.35);"));
    layout->addWidget(label);
}
