#include "TamsoMac/Models/AuraLevel.h"

#include <algorithm>

#include "TamsoMac/Helpers/AppColors.h"

namespace {

QColor opaque(double r, double g, double b)
{
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
}

} // namespace

AuraLevel::AuraLevel(qint64 dayRequirement, const QString &name, const QString &description, const QString &reward,
                     const QString &personalityQuote, double glowRed, double glowGreen, double glowBlue)
    : m_dayRequirement(dayRequirement)
    , m_name(name)
    , m_description(description)
    , m_reward(reward)
    , m_personalityQuote(personalityQuote)
    , m_glowRed(glowRed)
    , m_glowGreen(glowGreen)
    , m_glowBlue(glowBlue)
{
}

QColor AuraLevel::glowColor() const
{
    return opaque(m_glowRed, m_glowGreen, m_glowBlue);
}

const QList<AuraLevel> &AuraLevel::allLevels()
{
    static const QList<AuraLevel> levels = {
        {1, QStringLiteral("Dust"), QStringLiteral("Your journey begins"), QStringLiteral("10 tokens"),
         QStringLiteral("Attention is fragile. You protected it today."), 0.72, 0.63, 0.53},
        {3, QStringLiteral("Ochre"), QStringLiteral("Consistency is key"), QStringLiteral("25 tokens"),
         QStringLiteral("Your focus is becoming stable."), 0.77, 0.58, 0.42},
        {7, QStringLiteral("Sienna"), QStringLiteral("One week strong"), QStringLiteral("50 tokens"),
         QStringLiteral("Discipline is now part of you."), 0.77, 0.48, 0.35},
        {14, QStringLiteral("Clay"), QStringLiteral("Two weeks of dedication"), QStringLiteral("100 tokens"),
         QStringLiteral("Two weeks of intention. Your habits are forming."), 0.72, 0.38, 0.31},
        {30, QStringLiteral("Terracotta"), QStringLiteral("A full month!"), QStringLiteral("200 tokens"),
         QStringLiteral("A month of choice. You are in control."), 0.66, 0.42, 0.42},
        {60, QStringLiteral("Rosewood"), QStringLiteral("Two months of progress"), QStringLiteral("400 tokens"),
         QStringLiteral("Two months of clarity. The noise is fading."), 0.63, 0.44, 0.51},
        {90, QStringLiteral("Heather"), QStringLiteral("Three months strong"), QStringLiteral("600 tokens"),
         QStringLiteral("Three months. Your mind has new defaults."), 0.55, 0.44, 0.60},
        {100, QStringLiteral("Twilight"), QStringLiteral("100 days of wisdom"), QStringLiteral("750 tokens"),
         QStringLiteral("One hundred days. This is who you are now."), 0.42, 0.42, 0.66},
        {120, QStringLiteral("Mist"), QStringLiteral("Four months of power"), QStringLiteral("900 tokens"),
         QStringLiteral("Four months of presence. You show up."), 0.44, 0.53, 0.63},
        {150, QStringLiteral("Lagoon"), QStringLiteral("Five months reborn"), QStringLiteral("1100 tokens"),
         QStringLiteral("Five months. You refract light, not distraction."), 0.42, 0.57, 0.58},
        {200, QStringLiteral("Sage"), QStringLiteral("200 days of excellence"), QStringLiteral("1500 tokens"),
         QStringLiteral("Two hundred days. Rare air."), 0.47, 0.56, 0.46},
        {300, QStringLiteral("Olive"), QStringLiteral("300 days legendary"), QStringLiteral("2250 tokens"),
         QStringLiteral("Three hundred days. You eclipse the old you."), 0.54, 0.60, 0.38},
        {365, QStringLiteral("Gilt"), QStringLiteral("A full year!"), QStringLiteral("3000 tokens"),
         QStringLiteral("A full year. You reached the peak of this mountain."), 0.79, 0.66, 0.38},
        {500, QStringLiteral("Linen"), QStringLiteral("500 days of mastery"), QStringLiteral("4000 tokens"),
         QStringLiteral("Five hundred days. Beyond the ordinary."), 0.83, 0.78, 0.72},
        {1000, QStringLiteral("Lumen"), QStringLiteral("1000 days immortal"), QStringLiteral("8000 tokens"),
         QStringLiteral("A thousand days. You ascended."), 0.94, 0.91, 0.86},
    };
    return levels;
}

std::optional<AuraLevel> AuraLevel::getCurrentLevel(qint64 streak)
{
    std::optional<AuraLevel> reached;
    for (const AuraLevel &level : allLevels()) {
        if (level.dayRequirement() > streak)
            break;
        reached = level;
    }
    return reached;
}

std::optional<AuraLevel> AuraLevel::getNextLevel(qint64 streak)
{
    for (const AuraLevel &level : allLevels()) {
        if (level.dayRequirement() > streak)
            return level;
    }
    return std::nullopt;
}

qint64 AuraLevel::getDailyBonusForAura(qint64 dayRequirement)
{
    switch (dayRequirement) {
    case 1:
        return 200;
    case 3:
        return 300;
    case 7:
        return 420;
    case 14:
        return 560;
    case 30:
        return 700;
    case 60:
        return 840;
    case 90:
        return 950;
    case 100:
        return 1050;
    case 120:
        return 1150;
    case 150:
        return 1250;
    case 200:
        return 1350;
    case 300:
        return 1430;
    case 365:
    case 500:
    case 1000:
        return 1500;
    default:
        return 0;
    }
}

QList<QColor> AuraLevel::blobColorsForBackground(const std::optional<AuraLevel> &level)
{
    if (!level) {
        const auto &trio = AppColors::defaultBlobTrio();
        return {trio.cbegin(), trio.cend()};
    }
    const auto lighter = [](double c) { return std::min(c * 1.06 + 0.03, 1.0); };
    const auto darker = [](double c) { return c * 0.88; };
    const double r = level->glowRed();
    const double g = level->glowGreen();
    const double b = level->glowBlue();
    return {opaque(r, g, b), opaque(lighter(r), lighter(g), lighter(b)), opaque(darker(r), darker(g), darker(b))};
}
