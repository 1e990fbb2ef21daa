#include "TamsoMac/Views/Social/MacChallengeAvatarBubble.h"

#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppFonts.h"

MacChallengeAvatarBubble::MacChallengeAvatarBubble(const QImage &image, const std::optional<QString> &initial,
                                                   qint64 streak, QWidget *parent)
    : QWidget(parent)
    , m_avatar(new SocialAvatarView(streak, avatarSide, ringWidth, frameSide, this))
    , m_streak(streak)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_avatar);
    setFixedSize(m_avatar->size());
    m_avatar->setFace(face(image, initial));
}

SocialAvatarView::Face MacChallengeAvatarBubble::face(const QImage &image, const std::optional<QString> &initial)
{
    SocialAvatarView::Face face;
    face.image = image;
    face.zoom = pictureZoom;
    face.drop = pictureDrop;
    face.initial = initial.value_or(QString());
    face.initialFont = appFont(QStringLiteral("Outfit-Bold"), 15);
    face.initialColor = Qt::white;
    face.symbol = QStringLiteral("person.fill");
    face.symbolSide = 16;
    face.symbolColor = GlassPainting::white(0.8);
    // The friend's bubble overlaps the user's: a letter or a symbol stands on a solid disc, or the
    // picture behind would show through it.
    face.plate = plateColor;
    return face;
}
