#include "TamsoMac/Views/Social/MacChallengeAvatarBubble.h"

#include <QPainter>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/MacAuraAvatarRing.h"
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

void MacChallengeAvatarBubble::setCoversBeneath(bool covers)
{
    if (m_coversBeneath == covers)
        return;
    m_coversBeneath = covers;
    update();
}

void MacChallengeAvatarBubble::paintEvent(QPaintEvent *)
{
    if (!m_coversBeneath)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(plateColor);
    const qreal side = m_avatar->ring()->outerDiameter();
    const QPointF centre = m_avatar->circleRect().translated(m_avatar->pos()).center();
    painter.drawEllipse(centre, side / 2, side / 2);
}
