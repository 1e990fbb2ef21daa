#include "TamsoMac/Views/Shield/ShieldCardModel.h"

#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/NumberFormat.h"
#include "TamsoMac/Helpers/TextFormat.h"

ShieldCardModel::ShieldCardModel(const ShieldContent &content)
    : m_content(content)
{
}

qreal ShieldCardModel::backdropOpacity() const
{
    return m_content.mode == FocusMode::hard ? 0.85 : 0.75;
}

QColor ShieldCardModel::modeColor() const
{
    return m_content.mode == FocusMode::hard ? AppColors::systemRed() : m_content.auraColor;
}

QString ShieldCardModel::modeSymbol() const
{
    switch (m_content.mode) {
    case FocusMode::awareness:
        return QStringLiteral("eye");
    case FocusMode::soft:
        return QStringLiteral("shield.lefthalf.filled");
    case FocusMode::hard:
        return QStringLiteral("lock.shield.fill");
    }
    return QStringLiteral("eye");
}

QString ShieldCardModel::badgeSymbol() const
{
    return m_content.mode == FocusMode::hard ? QStringLiteral("lock.fill") : QStringLiteral("shield.lefthalf.filled");
}

QString ShieldCardModel::wordmark()
{
    return QStringLiteral("tamso");
}

QString ShieldCardModel::title() const
{
    return tamsoText(QStringLiteral("%@ is blocked"), m_content.appName);
}

QString ShieldCardModel::modeLabel() const
{
    return label(m_content.mode);
}

std::optional<QString> ShieldCardModel::remainingTime() const
{
    if (m_content.remainingFormatted.isEmpty())
        return std::nullopt;
    return m_content.remainingFormatted;
}

QString ShieldCardModel::tagline() const
{
    return m_content.mode == FocusMode::hard ? tamsoText(QStringLiteral("stay focused. no exceptions."))
                                             : tamsoText(QStringLiteral("stay focused. you chose this."));
}

bool ShieldCardModel::showsUnlockSection() const
{
    return m_content.mode == FocusMode::soft;
}

QString ShieldCardModel::unlockLabel() const
{
    return tamsoText(QStringLiteral("unlock for %lld min"), m_content.unlockMinutes);
}

QString ShieldCardModel::priceLabel() const
{
    return fillFormat(QStringLiteral("(-%lld)"), { m_content.unlockCost });
}

bool ShieldCardModel::isUnlockEnabled() const
{
    return !m_content.isBalanceSyncing && m_content.tokenBalance >= m_content.unlockCost && m_content.unlockCost >= 1;
}

QString ShieldCardModel::balanceLabel() const
{
    if (m_content.isBalanceSyncing)
        return tamsoText(QStringLiteral("syncing your balance…"));
    return tamsoText(QStringLiteral("balance: %@"), thinSpaced(m_content.tokenBalance));
}

std::optional<QString> ShieldCardModel::opensLabel() const
{
    if (m_content.openCount < 1)
        return std::nullopt;
    return tamsoText(QStringLiteral("opened ×%lld"), m_content.openCount);
}

std::optional<QString> ShieldCardModel::refusalLabel() const
{
    if (m_content.isBalanceSyncing)
        return std::nullopt;
    if (m_content.tokenBalance < m_content.unlockCost || m_content.unlockCost < 1)
        return tamsoText(QStringLiteral("not enough tokens"));
    return std::nullopt;
}

ShieldCardModel::Footer ShieldCardModel::footer() const
{
    if (m_content.isWebBlock)
        return m_content.mode == FocusMode::soft ? Footer::closeTab : Footer::closingAutomatically;
    return Footer::quitApp;
}

QString ShieldCardModel::footerLabel() const
{
    switch (footer()) {
    case Footer::closingAutomatically:
        return tamsoText(QStringLiteral("closing automatically..."));
    case Footer::closeTab:
        return tamsoText(QStringLiteral("close tab"));
    case Footer::quitApp:
        return tamsoText(QStringLiteral("quit app"));
    }
    return {};
}
