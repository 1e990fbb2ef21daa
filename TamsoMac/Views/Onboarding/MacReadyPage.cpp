#include "TamsoMac/Views/Onboarding/MacReadyPage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Views/Onboarding/MacHeroIcon.h"
#include "TamsoMac/Views/Onboarding/MacIntroPillButton.h"
#include "TamsoMac/Views/Onboarding/MacOnboardingPageLayout.h"
#include "TamsoMac/Views/Onboarding/MacStoreCard.h"
#include "TamsoMac/Views/Onboarding/OnboardingText.h"

MacReadyPage::MacReadyPage(const QImage &storeQR, Action onLinkAccount, Action onStartWithoutIt, QWidget *parent)
    : QWidget(parent)
    , m_linkAccount(
          MacIntroPillButton::pageButton(QStringLiteral("link account"), MacIntroPillButton::Look::secondary, this))
    , m_start(
          MacIntroPillButton::pageButton(QStringLiteral("start without it"), MacIntroPillButton::Look::primary, this))
{
    setObjectName(QStringLiteral("readyPage"));
    m_linkAccount->setObjectName(QStringLiteral("linkAccount"));
    m_start->setObjectName(QStringLiteral("startWithoutIt"));
    QVBoxLayout *hero = MacOnboardingPageLayout::build(this, {m_linkAccount, m_start});
    hero->addWidget(new MacHeroIcon({}, QStringLiteral("checkmark.seal.fill"), AppColors::brandPrimary(), this), 0,
                    Qt::AlignHCenter);
    const auto text = [this](const char *key, const char *font, qreal size, qreal opacity, int width) {
        return OnboardingText::label(tamsoText(QString::fromUtf8(key)), appFont(QString::fromUtf8(font), size),
                                     GlassPainting::white(opacity), this, Qt::AlignHCenter, width);
    };
    hero->addWidget(text("you're ready", "Outfit-Bold", 34, 1, 0));
    hero->addWidget(text("tamso is now watching your social time. open a tracked app and watch it cost you.",
                         "Outfit-Regular", 16, 0.85, textWidth),
                    0, Qt::AlignHCenter);
    hero->addWidget(text("want more? link an account to unlock challenges, friends and a leaderboard — and sync across "
                         "your devices.",
                         "Outfit-Regular", 13, 0.55, noteWidth),
                    0, Qt::AlignHCenter);
    hero->addWidget(text("tamso starts at login so your minutes count even after a restart — you can turn this off in "
                         "settings.",
                         "Outfit-Regular", 11, 0.40, noteWidth),
                    0, Qt::AlignHCenter);
    if (!storeQR.isNull()) {
        // The card keeps a little more room above it than the texts keep between them.
        auto *holder = new QWidget(this);
        auto *holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, cardTopPadding, 0, 0);
        m_storeCard = new MacStoreCard(storeQR, holder);
        holderLayout->addWidget(m_storeCard);
        hero->addWidget(holder, 0, Qt::AlignHCenter);
    }
    connect(m_linkAccount, &QAbstractButton::clicked, this, [onLinkAccount = std::move(onLinkAccount)] {
        if (onLinkAccount)
            onLinkAccount();
    });
    connect(m_start, &QAbstractButton::clicked, this, [onStartWithoutIt = std::move(onStartWithoutIt)] {
        if (onStartWithoutIt)
            onStartWithoutIt();
    });
}
