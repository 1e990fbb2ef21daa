#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// One rung of the aura ladder that the claim streak climbs, from 1 day to 1,000 days. Screens tint
// themselves by the level of the streak they show.
class AuraLevel
{
public:
    AuraLevel(qint64 dayRequirement, const QString &name, const QString &description, const QString &reward,
              const QString &personalityQuote, double glowRed, double glowGreen, double glowBlue);

    qint64 dayRequirement() const { return m_dayRequirement; }
    QString name() const { return m_name; }
    QString description() const { return m_description; }
    // A display text only; the daily bonus is getDailyBonusForAura().
    QString reward() const { return m_reward; }
    QString personalityQuote() const { return m_personalityQuote; }
    double glowRed() const { return m_glowRed; }
    double glowGreen() const { return m_glowGreen; }
    double glowBlue() const { return m_glowBlue; }
    QColor glowColor() const;

    bool operator==(const AuraLevel &other) const = default;

    // The fifteen levels in ascending order of their day requirement.
    static const QList<AuraLevel> &allLevels();

    // The highest level whose requirement the streak meets; none below 1 day.
    static std::optional<AuraLevel> getCurrentLevel(qint64 streak);
    // The first level above the streak; none from 1,000 days on.
    static std::optional<AuraLevel> getNextLevel(qint64 streak);
    // Tokens per day that a level's holder earns, by the level's day requirement; 0 for any other value.
    static qint64 getDailyBonusForAura(qint64 dayRequirement);
    // The three colours of the animated backgrounds: the glow, a lighter and a darker shade of it, or
    // the default trio when there is no level.
    static QList<QColor> blobColorsForBackground(const std::optional<AuraLevel> &level);

private:
    qint64 m_dayRequirement;
    QString m_name;
    QString m_description;
    QString m_reward;
    QString m_personalityQuote;
    double m_glowRed;
    double m_glowGreen;
    double m_glowBlue;
};
