#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>

#include <optional>

#include "TamsoMac/Views/Social/SocialAvatarView.h"

class QLabel;
class QVBoxLayout;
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

// The scrolling column of a page: padded 28 at the sides and top and 24 at the bottom, its items 18
// apart; `layout` receives its layout.
QWidget *pageColumn(QVBoxLayout **layout);
// A page's title in the serif at 30 points, centred.
QLabel *pageTitle(const QString &key);

// Shows or closes the invite sheet (the user's referral code) over the page's window, with the
// sheet's own close button; `sheet` holds it while it is up and is cleared however it closes.
void setInviteSheetShown(QWidget *page, QPointer<Sheet> &sheet, bool show);

// A leaderboard avatar: the photo enlarged and moved down a little to centre the face, else a person
// on a faint plate.
SocialAvatarView::Face rankingFace(const QImage &image);

// A large white spinner, padded 60 from the top unless told otherwise: a list still on its way.
QWidget *loadingState(bool padded = true);

} // namespace SocialPageParts
