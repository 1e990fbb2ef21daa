#include "TamsoMac/Models/WhyReason.h"

#include "TamsoMac/Helpers/Bundle.h"

namespace {

struct Texts
{
    const char16_t *raw;
    const char16_t *title;
    const char16_t *headline;
    const char16_t *shortLabel;
};

const Texts &texts(WhyReason reason)
{
    static const Texts table[] = {
        {u"boredom", u"i'm bored", u"killing boredom.", u"boredom"},
        {u"fomo", u"fear of missing out", u"afraid to miss out.", u"FOMO"},
        {u"habit", u"pure habit", u"on autopilot.", u"habit"},
        {u"procrastination", u"i'm avoiding something", u"avoiding what matters.", u"procrastination"},
        {u"dopamine", u"i want a hit", u"chasing the next hit.", u"dopamine"},
        {u"stress", u"stress relief", u"drowning out the noise.", u"stress"},
        {u"loneliness", u"loneliness", u"looking for connection.", u"loneliness"},
        {u"sleep", u"can't sleep", u"scrolling instead of sleeping.", u"lost sleep"},
    };
    return table[static_cast<int>(reason)];
}

} // namespace

QString rawValue(WhyReason reason)
{
    return QString::fromUtf16(texts(reason).raw);
}

QString title(WhyReason reason)
{
    return tamsoText(QString::fromUtf16(texts(reason).title));
}

QString revealHeadline(WhyReason reason)
{
    return tamsoText(QString::fromUtf16(texts(reason).headline));
}

QString shortLabel(WhyReason reason)
{
    return tamsoText(QString::fromUtf16(texts(reason).shortLabel));
}

const QList<WhyReason> &allWhyReasons()
{
    static const QList<WhyReason> reasons
        = {WhyReason::boredom,  WhyReason::fomo,   WhyReason::habit,      WhyReason::procrastination,
           WhyReason::dopamine, WhyReason::stress, WhyReason::loneliness, WhyReason::sleep};
    return reasons;
}
