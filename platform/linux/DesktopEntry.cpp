#include "platform/linux/DesktopEntry.h"

#include <QLocale>

namespace {

// The escapes of a string value: \s \n \t \r \\.
QString unescapeValue(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case u's':
            out += u' ';
            break;
        case u'n':
            out += u'\n';
            break;
        case u't':
            out += u'\t';
            break;
        case u'r':
            out += u'\r';
            break;
        case u'\\':
            out += u'\\';
            break;
        default:
            out += u'\\';
            out += next;
            break;
        }
    }
    return out;
}

bool isTrue(const QString &value)
{
    return value == QLatin1String("true") || value == QLatin1String("1");
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::parse(const QString &id, const QString &path, const QByteArray &contents)
{
    DesktopEntry entry;
    entry.m_id = id;
    entry.m_path = path;
    bool inMainGroup = false;
    bool sawMainGroup = false;
    QString type;
    const QString text = QString::fromUtf8(contents);
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inMainGroup = line == u"[Desktop Entry]";
            // Only the first group may be the main one; a second "[Desktop Entry]" is malformed and ignored.
            if (inMainGroup && sawMainGroup)
                inMainGroup = false;
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QStringView key = line.first(equals).trimmed();
        const QString value = unescapeValue(line.sliced(equals + 1).trimmed());
        if (key.endsWith(u']')) {
            const qsizetype open = key.indexOf(u'[');
            if (open > 0 && key.first(open) == u"Name")
                entry.m_localizedNames.insert(key.sliced(open + 1, key.size() - open - 2).toString(), value);
            continue;
        }
        if (key == u"Type")
            type = value;
        else if (key == u"Name")
            entry.m_name = value;
        else if (key == u"Icon")
            entry.m_icon = value;
        else if (key == u"Exec")
            entry.m_exec = value;
        else if (key == u"TryExec")
            entry.m_tryExec = value;
        else if (key == u"StartupWMClass")
            entry.m_startupWmClass = value;
        else if (key == u"Hidden")
            entry.m_hidden = isTrue(value);
        else if (key == u"NoDisplay")
            entry.m_noDisplay = isTrue(value);
    }
    if (!sawMainGroup || type != QLatin1String("Application"))
        return std::nullopt;
    return entry;
}

QString DesktopEntry::name(const QString &locale) const
{
    // "lang_COUNTRY.ENCODING@MODIFIER": the encoding never takes part in the match.
    QString lang = locale;
    QString modifier;
    if (const qsizetype at = lang.indexOf(u'@'); at >= 0) {
        modifier = lang.sliced(at + 1);
        lang.truncate(at);
    }
    if (const qsizetype dot = lang.indexOf(u'.'); dot >= 0)
        lang.truncate(dot);
    QString country;
    if (const qsizetype underscore = lang.indexOf(u'_'); underscore >= 0) {
        country = lang.sliced(underscore + 1);
        lang.truncate(underscore);
    }
    QStringList candidates;
    if (!country.isEmpty() && !modifier.isEmpty())
        candidates << lang + u'_' + country + u'@' + modifier;
    if (!country.isEmpty())
        candidates << lang + u'_' + country;
    if (!modifier.isEmpty())
        candidates << lang + u'@' + modifier;
    candidates << lang;
    for (const QString &candidate : std::as_const(candidates)) {
        const auto it = m_localizedNames.constFind(candidate);
        if (it != m_localizedNames.cend() && !it->isEmpty())
            return *it;
    }
    return m_name;
}

QString DesktopEntry::name() const
{
    return name(QLocale::system().name());
}

QString DesktopEntry::program() const
{
    if (!m_tryExec.isEmpty())
        return m_tryExec;
    const std::optional<QStringList> words = splitExec(m_exec);
    if (!words || words->isEmpty())
        return {};
    // "env VAR=value program ...": the program is the first word after the assignments.
    qsizetype i = 0;
    if (words->at(0) == QLatin1String("env") || words->at(0).endsWith(QLatin1String("/env"))) {
        i = 1;
        while (i < words->size() && words->at(i).contains(u'=') && !words->at(i).startsWith(u'-'))
            ++i;
    }
    return i < words->size() ? words->at(i) : QString();
}

std::optional<QStringList> DesktopEntry::splitExec(const QString &exec)
{
    QStringList words;
    QString word;
    bool inWord = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == u'"') {
            // Inside double quotes a backslash escapes " ` $ and itself.
            bool closed = false;
            for (++i; i < exec.size(); ++i) {
                const QChar q = exec.at(i);
                if (q == u'"') {
                    closed = true;
                    break;
                }
                if (q == u'\\' && i + 1 < exec.size()) {
                    const QChar next = exec.at(i + 1);
                    if (next == u'"' || next == u'`' || next == u'$' || next == u'\\') {
                        word += next;
                        ++i;
                        continue;
                    }
                }
                word += q;
            }
            if (!closed)
                return std::nullopt;
        } else if (c == u'\'') {
            // Not in the format, but common in the wild: taken literally up to the closing quote.
            const qsizetype close = exec.indexOf(u'\'', i + 1);
            if (close < 0)
                return std::nullopt;
            word += QStringView(exec).sliced(i + 1, close - i - 1);
            i = close;
        } else if (c == u'\\' && i + 1 < exec.size()) {
            word += exec.at(++i);
        } else {
            word += c;
        }
    }
    if (inWord)
        words << word;
    return words;
}

std::optional<QStringList> DesktopEntry::launchArguments() const
{
    const std::optional<QStringList> words = splitExec(m_exec);
    if (!words || words->isEmpty())
        return std::nullopt;
    QStringList arguments;
    for (const QString &word : *words) {
        if (word == QLatin1String("%i")) {
            if (!m_icon.isEmpty())
                arguments << QStringLiteral("--icon") << m_icon;
            continue;
        }
        // A word that is only a file or address code stands for the (absent) files: it goes.
        static const QStringList fileCodes {QStringLiteral("%f"), QStringLiteral("%F"), QStringLiteral("%u"),
                                            QStringLiteral("%U")};
        if (fileCodes.contains(word))
            continue;
        QString expanded;
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word.at(i) != u'%' || i + 1 == word.size()) {
                expanded += word.at(i);
                continue;
            }
            const QChar code = word.at(++i);
            if (code == u'%')
                expanded += u'%';
            else if (code == u'c')
                expanded += name();
            else if (code == u'k')
                expanded += m_path;
            // Every other code (files, addresses, the deprecated ones) expands to nothing.
        }
        arguments << expanded;
    }
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return std::nullopt;
    return arguments;
}
