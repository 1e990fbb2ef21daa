#pragma once

#include <QtGlobal>

// Token arithmetic that stops at the ends of the 64-bit range instead of wrapping around, so an
// extreme price or stake can never turn into a negative one (or the other way round).
namespace Saturating {

qint64 add(qint64 a, qint64 b);
qint64 subtract(qint64 a, qint64 b);
qint64 multiply(qint64 a, qint64 b);
// Truncates towards zero, held at the ends of the range; 0 for a value that is not a number.
qint64 truncate(double value);

} // namespace Saturating
