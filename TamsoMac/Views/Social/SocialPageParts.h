#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QWidget;
class Sheet;

// Pieces the social pages and the challenge sheet share.
namespace SocialPageParts {

// The phone symbol beside a sentence that sends the user to the phone app: symbol and text at half
// white, centred. Framed: padded 16 by 12 on a faint rounded panel stretched to the width, as the
// pages end with it; unframed, as the sheet shows it.
QWidget *phoneHint(const QString &text, int symbolSide, qreal textSize, bool framed);

// An empty list: a big faint symbol over a title and, when given, a dimmer line; centred, padded 48
// above and below.
QWidget *emptyState(const QString &symbol, const QString &title, const std::optional<QString> &subtitle = {});

// The aura colour of the user's streak (the glow of the level it reaches); the brand colour below one
// day. Every accent of these pages follows it.
QColor auraAccent(qint64 streak);

// Presents the invite sheet (the user's referral code) over the page's window, with the sheet's own
// close button.
Sheet *presentInviteSheet(QWidget *page);

// A large white spinner, padded 60 from the top unless told otherwise: a list still on its way.
QWidget *loadingState(bool padded = true);

} // namespace SocialPageParts
