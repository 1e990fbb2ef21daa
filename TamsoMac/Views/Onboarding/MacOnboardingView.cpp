#include "TamsoMac/Views/Onboarding/MacOnboardingView.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "TamsoMac/Core/SocialSelection.h"
#include "TamsoMac/Helpers/Bundle.h"

MacOnboardingView::MacOnboardingView(QWidget *parent)
    : QWidget(parent)
    , m_continueButton(new QPushButton(tamsoText(QStringLiteral("continue")), this))
{
    setObjectName(QStringLiteral("MacOnboardingView"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto *label = new QLabel(QStringLiteral("MacOnboardingView"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.35);"));
    layout->addWidget(label);
    layout->addWidget(m_continueButton, 0, Qt::AlignCenter);
    layout->addStretch(1);
    connect(m_continueButton, &QPushButton::clicked, this,
            [] { SocialSelection::shared()->setOnboardingCompleted(true); });
}

std::optional<QImage> MacOnboardingView::appStoreQR()
{
    return std::nullopt;
}
