#include "TamsoMac/Helpers/TextFormat.h"

#include <QLocale>

#include <charconv>
#include <optional>

namespace {

// One parsed placeholder: '%' [0] [width] [.precision] [l | ll] (d | f), or "%@".
struct Placeholder
{
    qsizetype length = 0; // characters of the format it spans, '%' included
    QChar conversion;
    bool zeroPad = false;
    int width = 0;
    int precision = -1;
};

std::optional<Placeholder> parsePlaceholder(QStringView text)
{
    Placeholder placeholder;
    qsizetype i = 1;
    const auto at = [&](qsizetype n) { return n < text.size() ? text[n] : QChar(); };
    const auto readNumber = [&] {
        int value = 0;
        // Three digits are plenty for a screen text and keep the number from overflowing.
        for (int digits = 0; at(i) >= u'0' && at(i) <= u'9' && digits < 3; ++digits, ++i)
            value = value * 10 + (at(i).unicode() - u'0');
        return value;
    };
    if (at(i) == u'@') {
        placeholder.conversion = u'@';
        placeholder.length = 2;
        return placeholder;
    }
    if (at(i) == u'0') {
        placeholder.zeroPad = true;
        ++i;
    }
    placeholder.width = readNumber();
    if (at(i) == u'.') {
        ++i;
        placeholder.precision = readNumber();
    }
    if (at(i) == u'l')
        i += at(i + 1) == u'l' ? 2 : 1;
    const QChar conversion = at(i);
    if (conversion != u'd' && conversion != u'f')
        return std::nullopt;
    if (conversion == u'd' && placeholder.precision >= 0)
        return std::nullopt;
    placeholder.conversion = conversion;
    placeholder.length = i + 1;
    return placeholder;
}

QString padded(QString digits, const Placeholder &placeholder)
{
    if (digits.size() >= placeholder.width)
        return digits;
    const qsizetype fill = placeholder.width - digits.size();
    if (!placeholder.zeroPad)
        return QString(fill, u' ') + digits;
    const qsizetype signLength = digits.startsWith(u'-') ? 1 : 0;
    return digits.insert(signLength, QString(fill, u'0'));
}

QString fixed(double value, int precision)
{
    // std::to_chars rounds as printf does in the "C" locale, whatever the user's locale says.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    if (result.ec != std::errc())
        return QString::number(value, 'f', precision);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// The text for one placeholder, or nothing when the argument does not fit it.
std::optional<QString> render(const Placeholder &placeholder, const FormatArg &arg)
{
    const auto &value = arg.value();
    if (placeholder.conversion == u'@') {
        if (const auto *text = std::get_if<QString>(&value))
            return *text;
        if (const auto *integer = std::get_if<qint64>(&value))
            return QString::number(*integer);
        return QString::number(std::get<double>(value), 'g', QLocale::FloatingPointShortest);
    }
    // As printf: six decimals unless the placeholder says otherwise.
    const int precision = placeholder.precision < 0 ? 6 : placeholder.precision;
    if (const auto *integer = std::get_if<qint64>(&value)) {
        if (placeholder.conversion == u'd')
            return padded(QString::number(*integer), placeholder);
        return padded(fixed(static_cast<double>(*integer), precision), placeholder);
    }
    if (const auto *real = std::get_if<double>(&value); real && placeholder.conversion == u'f')
        return padded(fixed(*real, precision), placeholder);
    return std::nullopt;
}

} // namespace

QString fillFormat(const QString &format, const QList<FormatArg> &args)
{
    QString result;
    result.reserve(format.size() + 16 * args.size());
    qsizetype next = 0;
    qsizetype start = 0;
    const QStringView text(format);
    for (qsizetype i = text.indexOf(u'%'); i >= 0; i = text.indexOf(u'%', i)) {
        result.append(text.sliced(start, i - start));
        const QStringView rest = text.sliced(i);
        if (rest.startsWith(u"%%")) {
            result.append(u'%');
            start = i = i + 2;
            continue;
        }
        const auto placeholder = parsePlaceholder(rest);
        if (!placeholder) {
            result.append(u'%');
            start = i = i + 1;
            continue;
        }
        const auto filled = next < args.size() ? render(*placeholder, args[next++]) : std::nullopt;
        if (filled)
            result.append(*filled);
        else
            result.append(rest.first(placeholder->length));
        start = i = i + placeholder->length;
    }
    result.append(text.sliced(start));
    return result;
}

QString appsAndSitesText(qint64 apps, qint64 sites)
{
    return tamsoText(QStringLiteral("%@ + %@"),
                     tamsoCountText(QStringLiteral("%lld app"), QStringLiteral("%lld apps"), apps),
                     tamsoCountText(QStringLiteral("%lld site"), QStringLiteral("%lld sites"), sites));
}
