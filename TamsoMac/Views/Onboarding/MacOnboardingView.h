#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>

#include "TamsoMac/Components/AnimatedValue.h"
#include "TamsoMac/Components/FrameTicker.h"
#include "platform/InstalledApplication.h"

class MacCinematicIntroView;
class MacFlowProgressDots;
class Sheet;
class TamsoAnimatedBackground;

// The window's content on a first run, until onboarding is completed. A new user goes from the
// welcome page through the introduction, the permission step and the tracked apps and sites to the
// ready page, whose "start without it" completes onboarding. A user of the phone app links it from
// the welcome page, then passes the permission step, and the picker's confirmation completes
// onboarding. There is no way back, and nothing of the flow itself is kept: a start before completion
// begins again at the welcome page, while what the user chose on the way is already stored where it
// belongs (the tracked selection, the permissions, the account link).
class MacOnboardingView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacOnboardingView)

public:
    enum class Page { welcome, permissions, picker, ready };

    static constexpr int topSpace = 36;
    static constexpr QSize pairingSheetSize {460, 640};
    static constexpr int dotsTrailingInset = 20;
    static constexpr int dotsTopInset = 24;
    static constexpr double pageSpringResponse = 0.45;
    static constexpr double pageSpringDamping = 0.85;
    static constexpr double introFadeSeconds = 0.45;

    // Which page a page number shows: anything past the picker is the ready page.
    static Page pageShown(int page);
    // The progress dots over a page: none on the welcome page; a new user's run on from the
    // introduction's (14 in all, the page plus 10), a phone user's count the pages (3).
    struct Dots
    {
        int total = 0;
        int current = 0;
    };
    static std::optional<Dots> progressDots(int page, bool isPhoneUser);
    // The installed apps in the picker's order: the ones tracked by default first, then by lower-cased
    // name, equal names in the order given; an id listed twice shows once, at its first place.
    static QList<InstalledApplication> orderedApps(const QList<InstalledApplication> &installed);

    // The logo of the welcome page, read once; null when the bundle has none or it is no picture.
    static QImage appLogo();
    // The phone app's store page as a QR code, each module 8 pixels; made once; none when it cannot be
    // made.
    static std::optional<QImage> appStoreQR();

    explicit MacOnboardingView(QWidget *parent = nullptr);

    int page() const { return m_page; }
    bool isPhoneUser() const { return m_isPhoneUser; }
    bool showsCinematicIntro() const;
    bool showsQRPairing() const;
    const QList<InstalledApplication> &apps() const { return m_apps; }

    QWidget *currentPage() const { return m_current; }
    MacCinematicIntroView *cinematicIntro() const;
    MacFlowProgressDots *progressDots() const { return m_dots; }
    Sheet *qrSheet() const;
    TamsoAnimatedBackground *background() const { return m_background; }

    // What the pages' controls and the hosted views do.
    void chooseNewUser();
    void choosePhoneUser();
    void introFinished();
    void permissionsContinued();
    void pickerConfirmed();
    void linkAccount();
    void startWithoutIt();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setPage(int page);
    QWidget *makePage(int page);
    void presentQRPairing();
    void qrSheetDismissed();
    void layoutPages();
    void stepTransition();
    void placeDots();
    void paintSlides(QPainter *painter);
    static void completeOnboarding();

    int m_page = 0;
    bool m_isPhoneUser = false;
    QList<InstalledApplication> m_apps;

    TamsoAnimatedBackground *m_background;
    QWidget *m_pages;
    QPointer<QWidget> m_current;
    // While pages change, pictures of both slide and fade over the pages: the new page waits out of
    // sight until it has arrived.
    QWidget *m_slides;
    QPixmap m_incomingPicture;
    QPixmap m_outgoingPicture;
    Page m_outgoingKind = Page::welcome;
    QPointer<MacCinematicIntroView> m_intro;
    MacFlowProgressDots *m_dots = nullptr;
    QPointer<Sheet> m_qrSheet;
    AnimatedValue m_transition {1};
    AnimatedValue m_introFade {1};
    FrameTicker m_ticker;
};
