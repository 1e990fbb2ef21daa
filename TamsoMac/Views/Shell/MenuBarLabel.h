#pragma once

#include <QImage>
#include <QString>

#include <optional>

// What the tray shows: the pause symbol, with today's social time drawn into the image while
// "menuBarShowsMinutes" is on (a tray has no room for text beside its icon).
class MenuBarLabel
{
public:
    static inline const QString showMinutesKey = QStringLiteral("menuBarShowsMinutes");

    // "0m" under a minute, "59m", "1h 0m", "2h 5m": never translated.
    static QString compact(double seconds);
    // The text to draw, or none when the setting is off (default on).
    static std::optional<QString> text(double socialSeconds);
    static bool showsMinutes();

    // The tray image: the symbol alone, or the symbol dimmed with the text over it, in a square of
    // side logical pixels.
    static QImage image(const std::optional<QString> &text, int side, qreal devicePixelRatio = 1.0);
};
