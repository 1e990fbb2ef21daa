#pragma once

#include <QString>

// What this build of the application is and where its makers are: settings fixed when the app is
// built (TAMSO_VERSION, TAMSO_WEBSITE_URL, TAMSO_SUPPORT_EMAIL).
namespace AppInfo {

// The version shown to the user, "dev" for a build without one.
QString appVersion();
// The product web site's home page ("https://tamso.app"); its pages are this followed by a path.
QString websiteAddress();
// The makers' e-mail address, for the contact sheet.
QString supportEmail();

// Opens an address in the user's browser (or mail application). Text that does not form an
// absolute address opens nothing; false then, or when nothing on the desktop took it.
bool openAddress(const QString &text);

} // namespace AppInfo
