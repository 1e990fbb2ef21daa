#include "TamsoMac/Views/Shell/SidebarItem.h"

QString rawValue(SidebarItem item)
{
    switch (item) {
    case SidebarItem::dashboard:
        return QStringLiteral("dashboard");
    case SidebarItem::charts:
        return QStringLiteral("charts");
    case SidebarItem::challenges:
        return QStringLiteral("challenges");
    case SidebarItem::friends:
        return QStringLiteral("friends");
    case SidebarItem::leaderboard:
        return QStringLiteral("leaderboard");
    case SidebarItem::settings:
        return QStringLiteral("settings");
    }
    return {};
}

std::optional<SidebarItem> sidebarItemFromRawValue(const QString &text)
{
    for (SidebarItem item : allSidebarItems()) {
        if (rawValue(item) == text)
            return item;
    }
    return std::nullopt;
}

QString symbolName(SidebarItem item)
{
    switch (item) {
    case SidebarItem::dashboard:
        return QStringLiteral("house.fill");
    case SidebarItem::charts:
        return QStringLiteral("chart.xyaxis.line");
    case SidebarItem::challenges:
        return QStringLiteral("trophy.fill");
    case SidebarItem::friends:
        return QStringLiteral("person.2.fill");
    case SidebarItem::leaderboard:
        return QStringLiteral("crown.fill");
    case SidebarItem::settings:
        return QStringLiteral("gearshape.fill");
    }
    return {};
}

const QList<SidebarItem> &allSidebarItems()
{
    static const QList<SidebarItem> items = {SidebarItem::dashboard, SidebarItem::charts,      SidebarItem::challenges,
                                             SidebarItem::friends,   SidebarItem::leaderboard, SidebarItem::settings};
    return items;
}
