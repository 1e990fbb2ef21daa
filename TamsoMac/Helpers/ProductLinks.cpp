#include "TamsoMac/Helpers/ProductLinks.h"

namespace ProductLinks {

QString websiteHost()
{
    return QStringLiteral(TAMSO_WEBSITE_HOST);
}

QUrl phoneAppStorePage()
{
    return QUrl(QStringLiteral(TAMSO_PHONE_APP_STORE_URL), QUrl::StrictMode);
}

} // namespace ProductLinks
