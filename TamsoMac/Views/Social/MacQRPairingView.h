#pragma once

#include <QPointer>
#include <QWidget>

class MacAccountManager;
class QLabel;

// Stands in for the QR pairing view until it is built: it runs the account's pairing loop while it is
// shown, as the real view will, and names the open request's code as plain text, so a link can be
// tried against the development backend.
class MacQRPairingView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacQRPairingView)

public:
    explicit MacQRPairingView(MacAccountManager *account, QWidget *parent = nullptr);
    ~MacQRPairingView() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void refresh();

    QPointer<MacAccountManager> m_account;
    QLabel *m_label;
};
