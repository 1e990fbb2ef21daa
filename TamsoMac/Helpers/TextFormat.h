#pragma once

#include <QList>
#include <QString>

#include <concepts>
#include <variant>

#include "TamsoMac/Helpers/Bundle.h"

// Any integer type; a bool is more likely a mistake than a count.
template<typename T>
concept FormatInteger = std::integral<T> && !std::same_as<T, bool>;

// One value for a placeholder of a screen text: an integer, a floating-point number or a text.
class FormatArg
{
public:
    template<FormatInteger T>
    FormatArg(T value)
        : m_value(static_cast<qint64>(value))
    {
    }
    FormatArg(double value)
        : m_value(value)
    {
    }
    FormatArg(const QString &value)
        : m_value(value)
    {
    }

    const std::variant<qint64, double, QString> &value() const { return m_value; }

private:
    std::variant<qint64, double, QString> m_value;
};

// Fills the placeholders of a format in one pass, left to right, one argument each:
//   "%lld", "%d", "%5d", "%02d"  an integer (a width pads with spaces, or with zeros after "0")
//   "%.1f", "%f", "%6.2f"        a number with that many decimals (6 when not given), always with a
//                                decimal point and rounded as printf does: the exact binary value, a
//                                true tie to the even digit (11.25 -> "11.2", 11.35 -> "11.3")
//   "%@"                         a text, or a number in its plain form
//   "%%"                         a percent sign, taking no argument
// Inserted values are never scanned again, so a name holding "%@" shows as written. A placeholder
// without an argument left, or whose argument does not fit (a text or a fraction for "%d", a text for
// "%f"), stays as it stands; any other "%" is kept as an ordinary character.
QString fillFormat(const QString &format, const QList<FormatArg> &args);

// A screen text that counts something, in the form its number takes, with the count as its first value:
// tamsoCountText(QStringLiteral("%lld day"), QStringLiteral("%lld days"), days).
template<typename... Args>
QString tamsoCountText(const QString &one, const QString &other, qint64 count, const Args &...args)
{
    return fillFormat(Bundle::tamso().localizedCount(one, other, count), {FormatArg(count), FormatArg(args)...});
}

// "3 apps + 1 site": the blocked apps and sites of a session, each counted in its own form.
QString appsAndSitesText(qint64 apps, qint64 sites);

// The screen text for a key in the current locale, its placeholders filled:
// tamsoText(QStringLiteral("track %@"), name).
template<typename... Args> QString tamsoText(const QString &key, const Args &...args)
{
    return fillFormat(tamsoText(key), { FormatArg(args)... });
}
