#include "TamsoMac/Models/ToxicApp.h"

#include "TamsoMac/Helpers/Bundle.h"

namespace {

struct Names
{
    const char16_t *raw;
    const char16_t *brand;
};

const Names &names(ToxicApp app)
{
    static const Names table[] = {
        {u"instagram", u"Instagram"}, {u"tiktok", u"TikTok"},     {u"youtube", u"YouTube"},
        {u"twitter", u"X"},           {u"reddit", u"Reddit"},     {u"telegram", u"Telegram"},
        {u"facebook", u"Facebook"},   {u"snapchat", u"Snapchat"}, {u"other", nullptr},
    };
    return table[static_cast<int>(app)];
}

} // namespace

QString rawValue(ToxicApp app)
{
    return QString::fromUtf16(names(app).raw);
}

QString displayName(ToxicApp app)
{
    // Brand names are never translated.
    if (const char16_t *brand = names(app).brand)
        return QString::fromUtf16(brand);
    return tamsoText(QStringLiteral("other"));
}

const QList<ToxicApp> &allToxicApps()
{
    static const QList<ToxicApp> apps
        = {ToxicApp::instagram, ToxicApp::tiktok,   ToxicApp::youtube,  ToxicApp::twitter, ToxicApp::reddit,
           ToxicApp::telegram,  ToxicApp::facebook, ToxicApp::snapchat, ToxicApp::other};
    return apps;
}

const QList<ToxicApp> &gridCases()
{
    static const QList<ToxicApp> apps = [] {
        QList<ToxicApp> all = allToxicApps();
        all.removeAll(ToxicApp::other);
        return all;
    }();
    return apps;
}
