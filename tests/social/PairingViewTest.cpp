#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "CloudTestFixture.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Helpers/ProductLinks.h"
#include "TamsoMac/Views/Social/MacQRPairingView.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using Kind = MacAccountManager::PairingState::Kind;
using PairingState = MacAccountManager::PairingState;
using Panel = MacQRPairingView::Panel;
using Status = MacQRPairingView::Status;

QString link(const QString &rid, const QString &encodedName)
{
    return u"https://"_s + ProductLinks::websiteHost() + u"/link?rid="_s + rid + u"&n="_s + encodedName;
}

// What a phone's camera reads from a picture of a QR code (zbar, as a scanner would).
QString decodeQR(const QImage &picture)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"qr.png"_s);
    if (!picture.save(file))
        return u"(not saved)"_s;
    QProcess zbar;
    zbar.start(u"zbarimg"_s, {u"--quiet"_s, u"--raw"_s, file});
    if (!zbar.waitForFinished(10000))
        return u"(zbarimg did not finish)"_s;
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

// The symbol as a camera sees it: modules several pixels wide, with white room around them.
QImage printed(const QImage &symbol)
{
    QImage page(symbol.width() * 6 + 48, symbol.height() * 6 + 48, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawImage(QRect(24, 24, symbol.width() * 6, symbol.height() * 6), symbol);
    return page;
}

// Counts the show and hide events a widget receives, whoever sends them.
class ShowHideCounter final : public QObject
{
public:
    explicit ShowHideCounter(QWidget *widget) { widget->installEventFilter(this); }

    int shows = 0;
    int hides = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        shows += event->type() == QEvent::Show;
        hides += event->type() == QEvent::Hide;
        return false;
    }
};

} // namespace

class PairingViewTest : public CloudTest
{
protected:
    void TearDown() override
    {
        m_window.reset();
        CloudTest::TearDown();
    }

    MacAccountManager *account() { return MacAccountManager::shared(); }

    // The sheet as the main window presents it.
    MacQRPairingView *present()
    {
        if (!m_window) {
            m_window = std::make_unique<QWidget>();
            m_window->resize(960, 760);
            m_window->show();
        }
        auto *view = new MacQRPairingView(account());
        m_sheet = new Sheet(view, QSize(460, 640));
        SheetHost::of(m_window.get())->present(m_sheet);
        return view;
    }

    void waitForRequest()
    {
        ASSERT_TRUE(waitFor([&] { return account()->pairing().kind() == Kind::waiting; }));
    }

    int created() const { return backend.requestCount(u"createLoginRequest"_s); }
    int redeemed() const { return backend.requestCount(u"redeemLoginRequest"_s); }

    std::unique_ptr<QWidget> m_window;
    QPointer<Sheet> m_sheet;
};

TEST_F(PairingViewTest, ThePanelFollowsTheLinkAndThePairing)
{
    const QString rid = u"r-7Yt2_w"_s;
    struct Case
    {
        const char *name;
        bool linked;
        bool mirrored;
        PairingState pairing;
        Panel panel;
        Status status;
        bool qr;
        QString code;
    };
    const QString placeholder = MacQRPairingView::codePlaceholder;
    const Case cases[] = {
        {"nothing under way: waiting look", false, false, PairingState::idle(), Panel::pairing, Status::waiting, false,
         placeholder},
        {"asking for a request", false, false, PairingState::creating(), Panel::pairing, Status::waiting, false,
         placeholder},
        {"an open request: code and QR", false, false, PairingState::waiting(rid, u"K7QM2XPA"_s), Panel::pairing,
         Status::waiting, true, u"K7QM-2XPA"_s},
        {"an open request with a short code still shows its QR", false, false, PairingState::waiting(rid, u"K7QM2XP"_s),
         Panel::pairing, Status::waiting, true, placeholder},
        {"a request id with a slash: failed look", false, false, PairingState::waiting(u"a/b"_s, u"K7QM2XPA"_s),
         Panel::pairing, Status::failed, false, placeholder},
        {"an empty request id: failed look", false, false, PairingState::waiting({}, u"K7QM2XPA"_s), Panel::pairing,
         Status::failed, false, placeholder},
        {"a request id of 65 characters: failed look", false, false,
         PairingState::waiting(QString(65, u'a'), u"K7QM2XPA"_s), Panel::pairing, Status::failed, false, placeholder},
        {"a failed attempt", false, false, PairingState::failed(), Panel::pairing, Status::failed, false, placeholder},
        {"signing in replaces the whole panel", false, false, PairingState::signingIn(), Panel::syncing,
         Status::waiting, false, placeholder},
        {"linked, data not here yet", true, false, PairingState::idle(), Panel::syncing, Status::waiting, false,
         placeholder},
        {"linked and mirrored", true, true, PairingState::idle(), Panel::linked, Status::waiting, false, placeholder},
        {"linked wins over a pairing state", true, true, PairingState::signingIn(), Panel::linked, Status::waiting,
         false, placeholder},
    };
    MacQRPairingView *view = present();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        account()->setLinkedUidForTesting(c.linked ? std::optional(u"u1"_s) : std::nullopt);
        account()->setMirrorForTesting(c.mirrored ? std::optional(MacAccountManager::MirroredAccount {})
                                                  : std::nullopt);
        account()->setPairingForTesting(c.pairing);
        EXPECT_EQ(MacQRPairingView::panel(c.linked, c.mirrored, c.pairing.kind()), c.panel);
        EXPECT_EQ(view->currentPanel(), c.panel);
        EXPECT_EQ(view->shownStatus(), c.status);
        EXPECT_EQ(!view->shownQRImage().isNull(), c.qr);
        EXPECT_EQ(view->shownCode(), c.code);
    }
    EXPECT_EQ(created(), 0) << "the stand-in states sent nothing";
}

TEST_F(PairingViewTest, TheTypedCodeShowsOnlyEightCharacters)
{
    struct Case
    {
        const char *name;
        QString code;
        std::optional<QString> shown;
    };
    const Case cases[] = {
        {"seven", u"ABCDEFG"_s, std::nullopt},
        {"eight", u"abcdefgh"_s, u"abcd-efgh"_s},
        {"nine", u"ABCDEFGHI"_s, std::nullopt},
        {"an emoji is one character", u"AB\U0001F600DEFGH"_s, u"AB\U0001F600D-EFGH"_s},
        {"a family emoji is one character", u"ABC\U0001F468\u200D\U0001F469\u200D\U0001F467DEFG"_s,
         u"ABC\U0001F468\u200D\U0001F469\u200D\U0001F467-DEFG"_s},
        {"eight code units but seven characters", u"ABCDE\U0001F600F"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MacQRPairingView::fallbackCode(PairingState::waiting(u"rid1"_s, c.code)), c.shown);
    }
    EXPECT_EQ(MacQRPairingView::fallbackCode(PairingState::failed()), std::nullopt);
}

TEST_F(PairingViewTest, TheQRCodeCarriesThePairingLink)
{
    struct Case
    {
        const char *name;
        QString deviceName;
        QString expected;
    };
    const QString rid = u"Ab-_9z"_s;
    const Case cases[] = {
        {"a plain name with a blank and an apostrophe", u"Anna's laptop"_s, link(rid, u"Anna%27s%20laptop"_s)},
        {"a name that tries to add a parameter", u"A&rid=x#y"_s, link(rid, u"A%26rid%3Dx%23y"_s)},
        {"a name in Cyrillic", u"Ноут"_s, link(rid, u"%D0%9D%D0%BE%D1%83%D1%82"_s)},
        {"no host name: says what the computer is", QString(), link(rid, u"Linux%20computer"_s)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> payload
            = MacQRPairingView::qrPayload(PairingState::waiting(rid, u"K7QM2XPA"_s), c.deviceName);
        ASSERT_EQ(payload, c.expected);
        const QImage symbol = MacQRPairingView::qrImage(*payload);
        ASSERT_FALSE(symbol.isNull());
        EXPECT_EQ(decodeQR(printed(symbol)), c.expected);
    }
    // The pairing request names the computer the same way.
    EXPECT_EQ(MacAccountManager::deviceName(std::nullopt), u"Linux computer"_s);
    EXPECT_EQ(MacAccountManager::deviceName(u"Anna's laptop"_s), u"Anna's laptop"_s);
    EXPECT_EQ(MacQRPairingView::qrPayload(PairingState::creating(), u"Mac"_s), std::nullopt);
    EXPECT_EQ(MacQRPairingView::qrPayload(PairingState::waiting(u"a?b"_s, u"K7QM2XPA"_s), u"Mac"_s), std::nullopt);
}

TEST_F(PairingViewTest, ShowingStartsAFreshRequestAndClosingAbandonsIt)
{
    MacQRPairingView *view = present();
    waitForRequest();
    const QJsonObject request = backend.lastPairingRequest();
    EXPECT_EQ(created(), 1);
    EXPECT_EQ(view->currentPanel(), Panel::pairing);
    EXPECT_EQ(view->shownCode(), *MacQRPairingView::fallbackCode(account()->pairing()));
    // The card on screen scans to the link of the open request.
    EXPECT_EQ(decodeQR(view->qrCard()->grab().toImage()),
              *MacQRPairingView::qrPayload(account()->pairing(), MacAccountManager::deviceName()));
    EXPECT_TRUE(decodeQR(view->qrCard()->grab().toImage()).contains(request.value(u"rid"_s).toString()));

    // Minimising the window while the phone scans keeps the request open and polled.
    const PairingState open = account()->pairing();
    ShowHideCounter counter(view);
    m_window->setWindowState(Qt::WindowMinimized);
    ASSERT_EQ(counter.hides, 1);
    const int pollsBefore = redeemed();
    advance(4s);
    ASSERT_TRUE(waitFor([&] { return redeemed() > pollsBefore; }));
    m_window->setWindowState(Qt::WindowNoState);
    settle();
    ASSERT_EQ(counter.shows, 1);
    EXPECT_EQ(account()->pairing(), open);
    EXPECT_EQ(created(), 1);

    // The sheet's own close button in its header; the standard one is hidden.
    EXPECT_FALSE(m_sheet->closeButton()->isVisible());
    QSignalSpy dismissed(m_sheet.data(), &Sheet::dismissed);
    QTest::mouseClick(view->closeButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_EQ(account()->pairing(), PairingState::idle());
    const int polls = redeemed();
    advance(10s);
    settle();
    EXPECT_EQ(redeemed(), polls) << "an abandoned request is not polled";

    // Every opening shows a fresh request.
    present();
    waitForRequest();
    EXPECT_EQ(created(), 2);
    EXPECT_NE(backend.lastPairingRequest().value(u"rid"_s), request.value(u"rid"_s));
}

TEST_F(PairingViewTest, APairingIsFollowedToTheLinkedPanel)
{
    backend.setDocument(u"users/u7"_s, {{u"progressTokenBalance"_s, 300}});
    MacQRPairingView *view = present();
    waitForRequest();

    backend.scriptOnce(u"signIn"_s, TestBackend::Answer::held());
    backend.scriptOnce(u"get:users/u7"_s, TestBackend::Answer::held());
    ASSERT_TRUE(backend.confirmPairing(account()->pairing().code(), u"u7"_s));
    advance(2s);
    ASSERT_TRUE(waitFor([&] { return account()->pairing().kind() == Kind::signingIn; }));
    EXPECT_EQ(view->currentPanel(), Panel::syncing) << "the phone confirmed";

    ASSERT_TRUE(waitFor([&] { return backend.heldCount() == 1; }));
    backend.releaseHeld(u"signIn"_s);
    ASSERT_TRUE(waitFor([&] { return account()->linkedUid().has_value(); }));
    EXPECT_EQ(view->currentPanel(), Panel::syncing) << "linked, waiting for the account's data";

    ASSERT_TRUE(waitFor([&] { return backend.heldCount() == 1; }));
    backend.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return account()->mirror().has_value(); }));
    EXPECT_EQ(view->currentPanel(), Panel::linked);

    // Return presses "done" wherever the focus is.
    QApplication::setActiveWindow(m_window.get());
    QSignalSpy dismissed(m_sheet.data(), &Sheet::dismissed);
    QTest::keyClick(m_sheet.data(), Qt::Key_Return);
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_EQ(account()->linkedUid(), u"u7"_s) << "closing keeps the link";
}

TEST_F(PairingViewTest, ALinkThatEndsWhileOpenBringsBackThePairingPanel)
{
    backend.setDocument(u"users/u7"_s, {{u"progressTokenBalance"_s, 300}});
    signIn(u"u7"_s);
    ASSERT_TRUE(waitFor([&] { return account()->mirror().has_value(); }));

    MacQRPairingView *view = present();
    settle();
    EXPECT_EQ(view->currentPanel(), Panel::linked);
    EXPECT_EQ(created(), 0) << "opening while linked asks for no request";

    // The account is gone on the server: the mirror revokes the link.
    backend.removeDocument(u"users/u7"_s);
    advance(30s);
    ASSERT_TRUE(waitFor([&] { return !account()->linkedUid().has_value(); }));
    EXPECT_EQ(view->currentPanel(), Panel::pairing);
    EXPECT_EQ(view->shownStatus(), Status::waiting);
    EXPECT_TRUE(view->shownQRImage().isNull());
    EXPECT_EQ(view->shownCode(), MacQRPairingView::codePlaceholder);
    EXPECT_EQ(account()->pairing(), PairingState::idle());
    EXPECT_EQ(created(), 0);
}

TEST_F(PairingViewTest, TheStoreButtonOpensThePhoneAppsPage)
{
    MacQRPairingView *view = present();
    QTest::mouseClick(view->storeButton(), Qt::LeftButton);
    EXPECT_EQ(platform().workspace.openedUrls(), QList<QUrl>({ProductLinks::phoneAppStorePage()}));
    EXPECT_TRUE(ProductLinks::phoneAppStorePage().isValid());
    EXPECT_EQ(ProductLinks::phoneAppStorePage().scheme(), u"https"_s);
}

TEST_F(PairingViewTest, ACopyWithoutAnAccountServiceSaysSoAtOnceAndAsksNothing)
{
    // As a build made without cloud settings: nothing names the service.
    CloudApp::replaceForTesting(CloudConfig {}, secretStorePointer());
    MacQRPairingView *view = present();
    EXPECT_EQ(account()->pairing(), PairingState::unavailable());
    EXPECT_EQ(view->shownStatus(), Status::unavailable);
    auto *status = view->findChild<QLabel *>(u"pairingStatus"_s);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), u"this copy has no account service configured"_s);
    EXPECT_EQ(view->shownCode(), MacQRPairingView::codePlaceholder);

    // No spinner and no retries: time changes nothing.
    advance(30s);
    settle();
    EXPECT_EQ(account()->pairing(), PairingState::unavailable());
    EXPECT_EQ(status->text(), u"this copy has no account service configured"_s);
    EXPECT_EQ(created(), 0);
    const QList<QWidget *> spinners = view->qrCard()->findChildren<QWidget *>();
    for (const QWidget *spinner : spinners)
        EXPECT_FALSE(spinner->isVisible()) << "the card waits for nothing";

    // A network failure of a configured copy still says it retries.
    EXPECT_EQ(MacQRPairingView::statusText(Status::failed), u"can't reach the server — retrying…"_s);
}
