#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

#include "TamsoMac/Core/MacAccountManager.h"

class QAbstractButton;
class QStackedWidget;
class ActivitySpinner;
class SymbolView;
class PlainLabel;

// The sheet that links this computer to the phone account. While nothing is linked it shows the
// open pairing request as a QR code and as a code to type on the phone, with three steps and a
// status line; while the phone confirms and the account's data arrives, a spinner; once the data is
// here, a confirmation. It runs the account's pairing loop while it is on screen and stops it when it
// goes away; everything it shows is worked out afresh from the account whenever that changes.
class MacQRPairingView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacQRPairingView)

public:
    using PairingState = MacAccountManager::PairingState;

    enum class Panel { pairing, syncing, linked };
    enum class Status { waiting, failed, unavailable };

    static constexpr int qrCardSide = 218;
    static constexpr int qrImageSide = 190;
    // Longest request id a link carries.
    static constexpr int maxRequestIdLength = 64;
    static inline const QString codePlaceholder = QStringLiteral("····-····");
    static constexpr qreal placeholderOpacity = 0.4;

    explicit MacQRPairingView(MacAccountManager *account, QWidget *parent = nullptr);
    ~MacQRPairingView() override;

    // Which panel the sheet shows for the account's link and pairing state.
    static Panel panel(bool linked, bool mirrored, PairingState::Kind pairing);
    // A request id the link may carry: 1 to 64 letters, digits, "-" or "_". Anything else is not a
    // request the sheet can offer, and the sheet shows it as failed.
    static bool isValidRequestId(const QString &rid);
    // The link the QR code carries for an open request, none otherwise: the product site's
    // "/link?rid=<id>&n=<name>", each value percent-encoded so that no name can add to the query. An
    // empty name is sent as the account manager names an unnamed computer.
    static std::optional<QString> qrPayload(const PairingState &pairing, const QString &deviceName);
    // The request's code as the user types it, "abcd-efgh", when it is exactly eight characters (as a
    // person counts them); none otherwise.
    static std::optional<QString> fallbackCode(const PairingState &pairing);
    // The QR symbol of a link, one pixel per module; null when it cannot be made.
    static QImage qrImage(const QString &payload);
    static Status status(const PairingState &pairing);
    // The status line's key for a status.
    static QString statusText(Status status);

    Panel currentPanel() const;
    // What the pairing panel shows now.
    QImage shownQRImage() const { return m_qrImage; }
    QString shownCode() const;
    Status shownStatus() const { return m_status; }
    QWidget *qrCard() const { return m_qrCard; }

    QAbstractButton *closeButton() const { return m_closeButton; }
    QAbstractButton *doneButton() const { return m_doneButton; }
    QAbstractButton *storeButton() const { return m_storeButton; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildPairingContent();
    QWidget *buildSyncingContent();
    QWidget *buildLinkedContent();
    QWidget *stepRow(int number, const QString &text);
    void refresh();
    void dismiss();

    QPointer<MacAccountManager> m_account;
    // Shown, and so running the pairing loop.
    bool m_runsPairing = false;
    QStackedWidget *m_panels = nullptr;
    QWidget *m_qrCard = nullptr;
    QImage m_qrImage;
    PlainLabel *m_codeLabel = nullptr;
    Status m_status = Status::waiting;
    QWidget *m_statusDot = nullptr;
    SymbolView *m_statusSymbol = nullptr;
    PlainLabel *m_statusLabel = nullptr;
    QAbstractButton *m_closeButton = nullptr;
    QAbstractButton *m_doneButton = nullptr;
    QAbstractButton *m_storeButton = nullptr;
};
