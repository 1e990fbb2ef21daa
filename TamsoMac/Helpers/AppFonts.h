#pragma once

#include <QFont>
#include <QList>
#include <QString>

class Bundle;

// Registers the font files of the bundle's "Fonts" folder (".ttf" and ".otf", in any case) for this
// process alone. Problems are logged and never stop the start: the texts then show in the default
// font. Returns the ids of the fonts registered.
QList<int> registerFonts();
QList<int> registerFonts(const Bundle &bundle);

// A registered face by its PostScript name ("Outfit-SemiBold") at a size in logical pixels; an unknown
// name gives the default font at that size.
QFont appFont(const QString &postScriptName, qreal size);
QFont appFont(const char *postScriptName, qreal size);
