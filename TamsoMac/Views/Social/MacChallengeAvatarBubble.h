#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

#include "TamsoMac/Views/Social/SocialAvatarView.h"

// One participant of a challenge as a round avatar in the aura ring of their streak: the picture
// when there is one, else the initial, else a person symbol. It picks its own size and ring; callers
// only place it.
class MacChallengeAvatarBubble final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacChallengeAvatarBubble)

public:
    // The bubble's frame; the ring around the 52-point avatar reaches 2 points beyond it on each side.
    static constexpr int frameSide = 56;
    static constexpr int avatarSide = 52;
    static constexpr int ringWidth = 4;
    // How far the picture is enlarged and moved down inside its circle, so a face sits in the middle.
    static constexpr qreal pictureZoom = 1.15;
    static constexpr qreal pictureDrop = 3.64;
    // The solid disc under a letter or a symbol: the card's dark glass as it looks, made opaque.
    static inline const QColor plateColor = QColor::fromRgb(52, 57, 74);

    MacChallengeAvatarBubble(const QImage &image, const std::optional<QString> &initial, qint64 streak,
                             QWidget *parent = nullptr);

    static SocialAvatarView::Face face(const QImage &image, const std::optional<QString> &initial);
    SocialAvatarView::Content content() const { return m_avatar->content(); }
    SocialAvatarView *avatar() const { return m_avatar; }
    qint64 streak() const { return m_streak; }
    // How far the widget reaches beyond the bubble's frame on each side, for callers that line
    // bubbles up by their frames.
    int overflow() const { return (width() - frameSide) / 2; }

    // A bubble laid over another hides it wholly: a solid disc as wide as its ring lies under the ring,
    // whose glow is see-through in places.
    void setCoversBeneath(bool covers);
    bool coversBeneath() const { return m_coversBeneath; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SocialAvatarView *m_avatar;
    qint64 m_streak;
    bool m_coversBeneath = false;
};
