#pragma once

#include <QColor>
#include <QString>

#include <optional>

#include "TamsoMac/Core/ShieldContent.h"

// What the shield card shows for one request, worked out without drawing: which pieces appear, their
// texts and colours, and whether the unlock can be bought. The card widget only lays these out.
class ShieldCardModel
{
public:
    enum class Footer { closingAutomatically, closeTab, quitApp };

    explicit ShieldCardModel(const ShieldContent &content);

    const ShieldContent &content() const { return m_content; }

    // Black behind the card, darker in hard mode.
    qreal backdropOpacity() const;
    // Red in hard mode, else the aura: the inner ring, the badge, the mode symbol and capsule.
    QColor modeColor() const;
    // The symbol of the mode: "eye", "shield.lefthalf.filled" or "lock.shield.fill".
    QString modeSymbol() const;
    // The badge on the app icon: "lock.fill" in hard mode, else "shield.lefthalf.filled".
    QString badgeSymbol() const;
    bool showsAppIcon() const { return !m_content.appIcon.isNull(); }

    // The brand's wordmark and the price in brackets are not translated.
    static QString wordmark();
    QString title() const;
    QString modeLabel() const;
    // The hard session's remaining time; none hides the timer panel.
    std::optional<QString> remainingTime() const;
    QString tagline() const;

    // The paid unlock appears in soft mode only.
    bool showsUnlockSection() const;
    QString unlockLabel() const;
    QString priceLabel() const;
    // Not while the balance syncs, nor when it is below the price, nor for a price below 1.
    bool isUnlockEnabled() const;
    QString balanceLabel() const;
    // "opened ×N" once an unlock was paid today.
    std::optional<QString> opensLabel() const;
    std::optional<QString> refusalLabel() const;

    Footer footer() const;
    QString footerLabel() const;

private:
    ShieldContent m_content;
};
