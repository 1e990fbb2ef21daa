#include "TamsoMac/Views/Social/MacQRPairingView.h"

#include <QLabel>
#include <QVBoxLayout>

MacQRPairingView::MacQRPairingView(MacAccountManager *, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MacQRPairingView"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("MacQRPairingView"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.35);"));
    layout->addWidget(label);
}
