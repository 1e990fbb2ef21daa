#include "TamsoMac/Views/Social/MacFriendsView.h"

#include <QLabel>
#include <QVBoxLayout>

MacFriendsView::MacFriendsView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MacFriendsView"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("MacFriendsView"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.35);"));
    layout->addWidget(label);
}
