#include "TamsoMac/Views/Onboarding/MacOnboardingView.h"

#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QPainter>

#include <algorithm>

#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Components/TamsoAnimatedBackground.h"
#include "TamsoMac/Core/AppBlocker.h"
#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Helpers/ProductLinks.h"
#include "TamsoMac/Helpers/QRCode.h"
#include "TamsoMac/Views/Onboarding/MacCinematicIntroView.h"
#include "TamsoMac/Views/Onboarding/MacFlowProgressDots.h"
#include "TamsoMac/Views/Onboarding/MacIntroSceneWidget.h"
#include "TamsoMac/Views/Onboarding/MacPermissionsStepView.h"
#include "TamsoMac/Views/Onboarding/MacReadyPage.h"
#include "TamsoMac/Views/Onboarding/MacTrackedAppsPicker.h"
#include "TamsoMac/Views/Onboarding/MacWelcomePage.h"
#include "TamsoMac/Views/Social/MacQRPairingView.h"

namespace {

// Each store page module becomes 8 × 8 pixels, so the code stays sharp wherever it is drawn.
constexpr int kStoreQRScale = 8;

// The welcome page comes and goes at the leading edge, every later page at the trailing edge.
int edgeOf(MacOnboardingView::Page page)
{
    return page == MacOnboardingView::Page::welcome ? -1 : 1;
}

// Draws the pages' pictures while they change.
class Slides final : public QWidget
{
public:
    Slides(std::function<void(QPainter *)> paint, QWidget *parent)
        : QWidget(parent)
        , m_paint(std::move(paint))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_paint(&painter);
    }

private:
    std::function<void(QPainter *)> m_paint;
};

QList<QColor> defaultBlobs()
{
    const auto &trio = AppColors::defaultBlobTrio();
    return {trio.cbegin(), trio.cend()};
}

} // namespace

MacOnboardingView::Page MacOnboardingView::pageShown(int page)
{
    switch (page) {
    case 0:
        return Page::welcome;
    case 1:
        return Page::permissions;
    case 2:
        return Page::picker;
    default:
        return Page::ready;
    }
}

std::optional<MacOnboardingView::Dots> MacOnboardingView::progressDots(int page, bool isPhoneUser)
{
    if (page < 1)
        return std::nullopt;
    if (isPhoneUser)
        return Dots {3, page};
    return Dots {MacCinematicIntroView::dotsTotal, page + 10};
}

QList<InstalledApplication> MacOnboardingView::orderedApps(const QList<InstalledApplication> &installed)
{
    const QSet<QString> &defaults = SocialSelection::defaultBundleIds();
    QList<InstalledApplication> apps = installed;
    std::stable_sort(apps.begin(), apps.end(),
                     [&defaults](const InstalledApplication &a, const InstalledApplication &b) {
                         const bool aDefault = defaults.contains(a.bundleId);
                         const bool bDefault = defaults.contains(b.bundleId);
                         if (aDefault != bDefault)
                             return aDefault;
                         return a.name.toLower() < b.name.toLower();
                     });
    // An app found in two places would be two rows with one mark; the first one stands.
    QSet<QString> seen;
    apps.removeIf([&seen](const InstalledApplication &app) {
        if (seen.contains(app.bundleId))
            return true;
        seen.insert(app.bundleId);
        return false;
    });
    return apps;
}

QImage MacOnboardingView::appLogo()
{
    // Read when asked rather than kept for the process: onboarding is over long before the app is.
    return Bundle::tamso().image(QStringLiteral("app_logo"));
}

std::optional<QImage> MacOnboardingView::appStoreQR()
{
    static const std::optional<QImage> code = []() -> std::optional<QImage> {
        const QImage symbol = QRCode::image(ProductLinks::phoneAppStorePage().toEncoded());
        if (symbol.isNull())
            return std::nullopt;
        return symbol.scaled(symbol.width() * kStoreQRScale, symbol.height() * kStoreQRScale, Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
    }();
    return code;
}

MacOnboardingView::MacOnboardingView(QWidget *parent)
    : QWidget(parent)
    , m_apps(orderedApps(AppBlocker::installedApps()))
    , m_background(new TamsoAnimatedBackground(defaultBlobs(), 1.0, false, this))
    , m_pages(new QWidget(this))
    , m_slides(new Slides([this](QPainter *painter) { paintSlides(painter); }, this))
    , m_ticker(this, std::chrono::milliseconds(16))
{
    setObjectName(QStringLiteral("MacOnboardingView"));
    m_ticker.setTick([this] { stepTransition(); });
    m_current = makePage(0);
    m_current->show();
    layoutPages();
}

bool MacOnboardingView::showsCinematicIntro() const
{
    return m_intro;
}

bool MacOnboardingView::showsQRPairing() const
{
    return m_qrSheet;
}

MacCinematicIntroView *MacOnboardingView::cinematicIntro() const
{
    return m_intro;
}

Sheet *MacOnboardingView::qrSheet() const
{
    return m_qrSheet;
}

void MacOnboardingView::chooseNewUser()
{
    if (m_intro || m_page != 0)
        return;
    m_isPhoneUser = false;
    // The introduction fades in over the welcome page, which stays where it is below it.
    m_intro = new MacCinematicIntroView([this] { introFinished(); }, this);
    m_intro->setGeometry(rect());
    m_introFade.setValue(0);
    m_introFade.animate(1, FrameTicker::monotonicSeconds(), introFadeSeconds, AnimatedValue::Curve::easeInOut);
    MacIntroSceneWidget::setFadeOpacity(m_intro, 0);
    m_intro->show();
    m_intro->raise();
    if (m_dots)
        m_dots->hide();
    m_ticker.setRunning(true);
}

void MacOnboardingView::choosePhoneUser()
{
    if (m_page != 0)
        return;
    m_isPhoneUser = true;
    presentQRPairing();
}

void MacOnboardingView::introFinished()
{
    if (!m_intro)
        return;
    // Called from inside the introduction's last button: it leaves now and is deleted afterwards.
    MacCinematicIntroView *intro = m_intro;
    m_intro = nullptr;
    intro->hide();
    intro->deleteLater();
    // The welcome page lay under the introduction all along: it goes without a picture.
    if (m_current) {
        m_current->hide();
        m_current->deleteLater();
        m_current = nullptr;
    }
    m_pages->show();
    setPage(1);
}

void MacOnboardingView::permissionsContinued()
{
    if (m_page == 1)
        setPage(2);
}

void MacOnboardingView::pickerConfirmed()
{
    if (m_page != 2)
        return;
    if (m_isPhoneUser)
        completeOnboarding();
    else
        setPage(3);
}

void MacOnboardingView::linkAccount()
{
    presentQRPairing();
}

void MacOnboardingView::startWithoutIt()
{
    completeOnboarding();
}

void MacOnboardingView::completeOnboarding()
{
    // The selection stores the flag and switches start at login on the first time; the window then
    // shows the main window in place of this view.
    SocialSelection::shared()->setOnboardingCompleted(true);
}

void MacOnboardingView::presentQRPairing()
{
    if (m_qrSheet)
        return;
    m_qrSheet = new Sheet(new MacQRPairingView(MacAccountManager::shared()), pairingSheetSize);
    m_qrSheet->setObjectName(QStringLiteral("pairingSheet"));
    connect(m_qrSheet, &Sheet::dismissed, this, [this] { qrSheetDismissed(); });
    SheetHost::of(this)->present(m_qrSheet);
}

void MacOnboardingView::qrSheetDismissed()
{
    m_qrSheet = nullptr;
    // Linked or not, the phone user goes on to the permissions; from the ready page nothing changes.
    if (m_isPhoneUser && m_page == 0)
        setPage(1);
}

QWidget *MacOnboardingView::makePage(int page)
{
    switch (pageShown(page)) {
    case Page::welcome:
        return new MacWelcomePage(
            appLogo(), [this] { chooseNewUser(); }, [this] { choosePhoneUser(); }, m_pages);
    case Page::permissions:
        return new MacPermissionsStepView([this] { permissionsContinued(); }, m_pages);
    case Page::picker:
        return new MacTrackedAppsPicker(
            m_apps, [this] { pickerConfirmed(); }, m_pages);
    case Page::ready:
        break;
    }
    return new MacReadyPage(
        appStoreQR().value_or(QImage()), [this] { linkAccount(); }, [this] { startWithoutIt(); }, m_pages);
}

void MacOnboardingView::setPage(int page)
{
    const Page leaving = pageShown(m_page);
    m_page = page;
    // A page the user can see leaves as a picture; one under the introduction simply goes.
    m_outgoingPicture = {};
    if (m_current) {
        if (m_current->isVisible() && m_pages->isVisible())
            m_outgoingPicture = m_current->grab();
        m_current->hide();
        m_current->deleteLater();
    }
    m_outgoingKind = leaving;
    m_current = makePage(page);
    // Laid out and shown out of sight, so its picture is the page as it will stand.
    const QRect area(QPoint(0, 0), m_pages->size());
    m_current->setGeometry(area.translated(area.width() * 2, 0));
    m_current->show();
    if (QLayout *layout = m_current->layout())
        layout->activate();
    m_incomingPicture = m_current->grab();
    if (const std::optional<Dots> dots = progressDots(page, m_isPhoneUser)) {
        if (!m_dots) {
            m_dots = new MacFlowProgressDots(dots->total, dots->current, this);
            m_dots->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        m_dots->setCurrent(dots->current);
    }
    m_transition.setValue(0);
    m_transition.spring(1, FrameTicker::monotonicSeconds(), pageSpringResponse, pageSpringDamping);
    m_ticker.setRunning(true);
    stepTransition();
}

void MacOnboardingView::paintSlides(QPainter *painter)
{
    const double now = FrameTicker::monotonicSeconds();
    if (m_transition.isSettled(now))
        return;
    const double p = m_transition.value(now);
    const QRect area = m_pages->geometry();
    if (!m_outgoingPicture.isNull()) {
        painter->setOpacity(std::clamp(1 - p, 0.0, 1.0));
        painter->drawPixmap(area.topLeft() + QPoint(int(p * area.width() * edgeOf(m_outgoingKind)), 0),
                            m_outgoingPicture);
    }
    if (!m_incomingPicture.isNull()) {
        painter->setOpacity(std::clamp(p, 0.0, 1.0));
        painter->drawPixmap(area.topLeft() + QPoint(int((1 - p) * area.width() * edgeOf(pageShown(m_page))), 0),
                            m_incomingPicture);
    }
}

void MacOnboardingView::stepTransition()
{
    const double now = FrameTicker::monotonicSeconds();
    if (m_intro) {
        const double fade = std::clamp(m_introFade.value(now), 0.0, 1.0);
        if (m_introFade.isSettled(now)) {
            // Fully in: the introduction covers everything and draws without the fade's extra pass.
            m_intro->setGraphicsEffect(nullptr);
            m_pages->hide();
        } else {
            MacIntroSceneWidget::setFadeOpacity(m_intro, fade);
        }
    } else if (!m_pages->isVisible()) {
        m_pages->show();
    }
    layoutPages();
    const bool settled = m_transition.isSettled(now) && (!m_intro || m_introFade.isSettled(now));
    if (m_transition.isSettled(now)) {
        m_outgoingPicture = {};
        m_incomingPicture = {};
    }
    m_slides->update();
    if (settled)
        m_ticker.setRunning(false);
}

void MacOnboardingView::layoutPages()
{
    m_background->setGeometry(rect());
    m_background->lower();
    m_pages->setGeometry(0, topSpace, width(), std::max(0, height() - topSpace));
    m_slides->setGeometry(rect());
    m_slides->raise();
    const QRect area(QPoint(0, 0), m_pages->size());
    if (m_current) {
        const bool arriving = !m_transition.isSettled(FrameTicker::monotonicSeconds());
        m_current->setGeometry(arriving ? area.translated(area.width() * 2, 0) : area);
    }
    if (m_intro) {
        m_intro->setGeometry(rect());
        m_intro->raise();
    }
    placeDots();
}

void MacOnboardingView::placeDots()
{
    if (!m_dots)
        return;
    m_dots->move(width() - dotsTrailingInset - m_dots->width(), dotsTopInset);
    m_dots->setVisible(!m_intro && progressDots(m_page, m_isPhoneUser).has_value());
    m_dots->raise();
}

void MacOnboardingView::resizeEvent(QResizeEvent *)
{
    layoutPages();
}

void MacOnboardingView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_ticker.setShown(true);
}

void MacOnboardingView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_ticker.setShown(false);
}
