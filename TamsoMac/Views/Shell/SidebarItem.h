#pragma once

#include <QList>
#include <QString>

#include <optional>

// The sections of the main window, in the sidebar's order.
enum class SidebarItem { dashboard, charts, challenges, friends, leaderboard, settings };

// "dashboard", "charts", ...: the identity of a section and its label's text key.
QString rawValue(SidebarItem item);
// None for any other text.
std::optional<SidebarItem> sidebarItemFromRawValue(const QString &text);
// The symbol beside the label.
QString symbolName(SidebarItem item);
const QList<SidebarItem> &allSidebarItems();
