#include "TamsoMac/Helpers/TextFormat.h"

#include <QLocale>

#include <charconv>
#include <optional>

namespace {

// One parsed placeholder: '%' [0] [width] [.precision] [l | ll] (d | f), or "%@".
struct Spec
{
    qsizetype length = 0; // characters of the format it spans, '%' included
    QChar conversion;
    bool zeroPad = false;
    int width = 0;
    int precision = -1;
};

std::optional<Spec> parseSpec(QStringView text)
{
    Spec spec;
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
        spec.conversion = u'@';
        spec.length = 2;
        return spec;
    }
    if (at(i) == u'0') {
        spec.zeroPad = true;
        ++i;
    }
    spec.width = readNumber();
    if (at(i) == u'.') {
        ++i;
        spec.precision = readNumber();
    }
    if (at(i) == u'l')
        i += at(i + 1) == u'l' ? 2 : 1;
    const QChar conversion = at(i);
    if (conversion != u'd' && conversion != u'f')
        return std::nullopt;
    if (conversion == u'd' && spec.precision >= 0)
        return std::nullopt;
    spec.conversion = conversion;
    spec.length = i + 1;
    return spec;
}

QString padded(QString digits, const Spec &spec)
{
    if (digits.size() >= spec.width)
        return digits;
    const qsizetype fill = spec.width - digits.size();
    if (!spec.zeroPad)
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
std::optional<QString> render(const Spec &spec, const FormatArg &arg)
{
    const auto &value = arg.value();
    if (spec.conversion == u'@') {
        if (const auto *text = std::get_if<QString>(&value))
            return *text;
        if (const auto *integer = std::get_if<qint64>(&value))
            return QString::number(*integer);
        return QString::number(std::get<double>(value), 'g', QLocale::FloatingPointShortest);
    }
    if (const auto *integer = std::get_if<qint64>(&value)) {
        if (spec.conversion == u'd')
            return padded(QString::number(*integer), spec);
        return padded(fixed(static_cast<double>(*integer), spec.precision < 0 ? 6 : spec.precision), spec);
    }
    if (const auto *real = std::get_if<double>(&value); real && spec.conversion == u'f')
        return padded(fixed(*real, spec.precision < 0 ? 6 : spec.precision), spec);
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
        const auto spec = parseSpec(rest);
        if (!spec) {
            result.append(u'%');
            start = i = i + 1;
            continue;
        }
        const QStringView placeholder = rest.first(spec->length);
        const auto filled = next < args.size() ? render(*spec, args[next++]) : std::nullopt;
        if (filled)
            result.append(*filled);
        else
            result.append(placeholder);
        start = i = i + spec->length;
    }
    result.append(text.sliced(start));
    return result;
}
