#pragma once

#include <QString>

// An amount as every screen shows it: ASCII digits grouped by three from the right, one no-break space
// (U+00A0) between groups, a leading minus kept ("-1 234"). Three digits or fewer stay as they are.
QString thinSpaced(qint64 value);
