#include "TamsoMac/Views/Onboarding/MacPermissionsSheet.h"

#include <QPainter>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/GlassShadowEffect.h"
#include "TamsoMac/Components/RoundSymbolButton.h"
#include "TamsoMac/Components/TamsoAnimatedBackground.h"
#include "TamsoMac/Core/MacDayStreakManager.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "TamsoMac/Views/Onboarding/MacPermissionsStepView.h"

namespace {

constexpr int kBackInset = 16;
constexpr int kBackSide = 32;
constexpr int kTitleTop = 40;
constexpr int kStepDrop = kBackInset + kBackSide + 8 - kTitleTop;
// The sheet's own corner radius, which the backdrop follows.
constexpr qreal kSheetCorner = 18;

} // namespace

MacPermissionsSheet::MacPermissionsSheet(QWidget *parent)
    : Sheet(size, parent)
    , m_background(new TamsoAnimatedBackground(AuraLevel::blobColorsForBackground(AuraLevel::getCurrentLevel(
                                                   MacDayStreakManager::shared()->currentStreak())),
                                               1.0, false, this))
    , m_step(new MacPermissionsStepView([this] { dismiss(); }, this))
    , m_back(new RoundSymbolButton(QStringLiteral("chevron.left"), kBackSide, 14, Qt::white, GlassPainting::white(0.12),
                                   this))
{
    setObjectName(QStringLiteral("MacPermissionsSheet"));
    setShowsCloseButton(false);
    m_back->setObjectName(QStringLiteral("back"));
    connect(m_back, &QAbstractButton::clicked, this, [this] { dismiss(); });
    // The backdrop is cut to the sheet's rounded shape.
    auto *clip = new GlassShadowEffect(m_background);
    clip->setCornerRadius(kSheetCorner);
    clip->setClipsToShape(true);
    m_background->setGraphicsEffect(clip);
    m_background->lower();
    m_back->raise();
}

void MacPermissionsSheet::resizeEvent(QResizeEvent *event)
{
    Sheet::resizeEvent(event);
    m_background->setGeometry(rect());
    // The step's title starts 40 points down at its left edge, where the back button ends at 48: the
    // step moves down to leave the button a gap of its own.
    m_step->setGeometry(rect().adjusted(0, kStepDrop, 0, 0));
    m_back->move(kBackInset, kBackInset);
    m_back->raise();
}
