#include "TamsoMac/Helpers/NumberFormat.h"

#include <QStringView>

#include <iterator>

QString thinSpaced(qint64 value)
{
    // Written backwards into a fixed buffer: 19 digits, 6 separators and a sign fit with room to spare.
    char16_t buffer[32];
    char16_t *start = std::end(buffer);
    // The magnitude as unsigned, so the most negative value has one too.
    quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0)
            *--start = u'\u00A0';
        *--start = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (value < 0)
        *--start = u'-';
    return QStringView(start, std::end(buffer)).toString();
}
