#include "TamsoMac/Views/Onboarding/MacWelcomePage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Views/Onboarding/MacHeroIcon.h"
#include "TamsoMac/Views/Onboarding/MacIntroPillButton.h"
#include "TamsoMac/Views/Onboarding/MacOnboardingPageLayout.h"
#include "TamsoMac/Views/Onboarding/OnboardingText.h"

MacWelcomePage::MacWelcomePage(const QImage &logo, Action onNewUser, Action onPhoneUser, QWidget *parent)
    : QWidget(parent)
    , m_logo(new MacHeroIcon(logo, QStringLiteral("flame.fill"), Qt::white, this))
    , m_newUser(
          MacIntroPillButton::pageButton(QStringLiteral("i'm new to tamso"), MacIntroPillButton::Look::primary, this))
    , m_phoneUser(MacIntroPillButton::pageButton(QStringLiteral("i already use tamso"),
                                                 MacIntroPillButton::Look::secondary, this))
{
    setObjectName(QStringLiteral("welcomePage"));
    m_newUser->setObjectName(QStringLiteral("newUser"));
    m_phoneUser->setObjectName(QStringLiteral("phoneUser"));
    QVBoxLayout *hero = MacOnboardingPageLayout::build(this, {m_newUser, m_phoneUser});
    hero->addWidget(m_logo, 0, Qt::AlignHCenter);
    hero->addWidget(OnboardingText::label(tamsoText(QStringLiteral("welcome to tamso")),
                                          appFont(QStringLiteral("Outfit-Bold"), 34), Qt::white, this));
    hero->addWidget(OnboardingText::label(
                        tamsoText(QStringLiteral(
                            "your social apps cost you hours. tamso makes them cost tokens — or locks them for real.")),
                        appFont(QStringLiteral("Outfit-Regular"), 16), GlassPainting::white(0.85), this,
                        Qt::AlignHCenter, subtitleWidth),
                    0, Qt::AlignHCenter);
    hero->addWidget(
        OnboardingText::label(tamsoText(QStringLiteral("works on its own — better with tamso on your iphone.")),
                              appFont(QStringLiteral("Outfit-Regular"), 13), GlassPainting::white(0.45), this));
    connect(m_newUser, &QAbstractButton::clicked, this, [onNewUser = std::move(onNewUser)] {
        if (onNewUser)
            onNewUser();
    });
    connect(m_phoneUser, &QAbstractButton::clicked, this, [onPhoneUser = std::move(onPhoneUser)] {
        if (onPhoneUser)
            onPhoneUser();
    });
}
