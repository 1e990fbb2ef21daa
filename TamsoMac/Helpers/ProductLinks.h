#pragma once

#include <QString>
#include <QUrl>

// The product's own addresses on the web, fixed when the app is built (the CMake settings
// TAMSO_WEBSITE_HOST and TAMSO_PHONE_APP_STORE_URL).
namespace ProductLinks {

// The product web site's host name: pairing links and referral links point there.
QString websiteHost();
// The phone app's page in its app store.
QUrl phoneAppStorePage();

} // namespace ProductLinks
