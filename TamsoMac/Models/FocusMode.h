#pragma once

#include <QList>
#include <QString>

#include <optional>

// How strictly the user's time is guarded: only measured, paid unlocks, or locked until a session ends.
enum class FocusMode { awareness, soft, hard };

// The stored form: "Awareness", "Soft", "Hard".
QString rawValue(FocusMode mode);
// None for any other text, so a damaged stored value is noticed by the caller.
std::optional<FocusMode> focusModeFromRawValue(const QString &text);
// The display name in the current locale.
QString label(FocusMode mode);
const QList<FocusMode> &allFocusModes();
