#include "TamsoMac/Views/Social/MacQRPairingView.h"

#include <QLabel>
#include <QVBoxLayout>

#include "TamsoMac/Core/MacAccountManager.h"

MacQRPairingView::MacQRPairingView(MacAccountManager *account, QWidget *parent)
    : QWidget(parent)
    , m_account(account)
    , m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("MacQRPairingView"));
    auto *layout = new QVBoxLayout(this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.35);"));
    layout->addWidget(m_label);
    if (m_account) {
        connect(m_account, &MacAccountManager::pairingChanged, this, [this] { refresh(); });
        connect(m_account, &MacAccountManager::linkedUidChanged, this, [this] { refresh(); });
    }
    refresh();
}

MacQRPairingView::~MacQRPairingView()
{
    // Closing the sheet abandons its request, whichever way the sheet goes.
    if (m_account)
        m_account->stopPairing();
}

void MacQRPairingView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_account)
        m_account->startPairing();
}

void MacQRPairingView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_account)
        m_account->stopPairing();
}

void MacQRPairingView::refresh()
{
    QString text = QStringLiteral("MacQRPairingView");
    if (m_account && m_account->linkedUid())
        text += QStringLiteral("\nlinked");
    else if (m_account && m_account->pairing().kind() == MacAccountManager::PairingState::Kind::waiting)
        text += QStringLiteral("\n") + m_account->pairing().code();
    m_label->setText(text);
}
