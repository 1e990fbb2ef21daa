#pragma once

#include <QWidget>

class MacAccountManager;

// Stands in for the QR pairing view until it is built: an empty page that names itself.
class MacQRPairingView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacQRPairingView)

public:
    explicit MacQRPairingView(MacAccountManager *account, QWidget *parent = nullptr);
};
