#include "TamsoMac/Models/FocusMode.h"

#include "TamsoMac/Helpers/Bundle.h"

QString rawValue(FocusMode mode)
{
    switch (mode) {
    case FocusMode::awareness:
        return QStringLiteral("Awareness");
    case FocusMode::soft:
        return QStringLiteral("Soft");
    case FocusMode::hard:
        return QStringLiteral("Hard");
    }
    return {};
}

std::optional<FocusMode> focusModeFromRawValue(const QString &text)
{
    for (const FocusMode mode : allFocusModes()) {
        if (rawValue(mode) == text)
            return mode;
    }
    return std::nullopt;
}

QString label(FocusMode mode)
{
    switch (mode) {
    case FocusMode::awareness:
        return tamsoText(QStringLiteral("awareness"));
    case FocusMode::soft:
        return tamsoText(QStringLiteral("soft"));
    case FocusMode::hard:
        return tamsoText(QStringLiteral("hard"));
    }
    return {};
}

const QList<FocusMode> &allFocusModes()
{
    static const QList<FocusMode> modes { FocusMode::awareness, FocusMode::soft, FocusMode::hard };
    return modes;
}
