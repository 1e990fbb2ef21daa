#include "TamsoMac/Components/MacAuraIconResolver.h"

#include <QHash>

#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Models/AuraLevel.h"
#include "platform/SharedInstances.h"

namespace {

// Lives as long as the process (tests reset it with the other shared instances). A null image is a
// remembered miss.
struct AuraIconCache
{
    QHash<QString, QImage> images;
};

QImage load(const QString &name)
{
    QHash<QString, QImage> &images = SharedInstances::get<AuraIconCache>()->images;
    const auto cached = images.constFind(name);
    if (cached != images.cend())
        return *cached;
    const QImage image = Bundle::tamso().image(name);
    images.insert(name, image);
    return image;
}

} // namespace

namespace MacAuraIconResolver {

QString variantName(const QString &base, qint64 streak)
{
    const auto level = AuraLevel::getCurrentLevel(streak);
    return level ? base + QLatin1Char('_') + level->name() : base;
}

QImage image(const QString &base, qint64 streak)
{
    const QString variant = variantName(base, streak);
    if (variant != base) {
        const QImage found = load(variant);
        if (!found.isNull())
            return found;
    }
    return load(base);
}

} // namespace MacAuraIconResolver
