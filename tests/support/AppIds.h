#pragma once

#include <QString>

// The apps the tests put in front, by the ids the app knows them by, named alike in every area.
inline const QString kTelegram = QStringLiteral("ru.keepcoder.Telegram");
inline const QString kChrome = QStringLiteral("com.google.Chrome");
inline const QString kFirefox = QStringLiteral("org.mozilla.firefox");
inline const QString kSafari = QStringLiteral("com.apple.Safari");
inline const QString kEditor = QStringLiteral("org.gnome.TextEditor");
