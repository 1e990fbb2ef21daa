#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

#include "TamsoMac/Components/FrameTicker.h"
#include "TamsoMac/Models/MacAvatarFrame.h"

class MacAvatarStore;

// The user's avatar bust on the dashboard, 150 x 145, its expression following today's social time
// (or a mood the caller picks). A new expression cross-fades over the old one. Falls back to the
// bundle's neutral bust, and to nothing at all (no size) when even that is missing.
class MacBustAvatar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacBustAvatar)

public:
    static constexpr QSize frameSize { 150, 145 };
    static constexpr double fadeSeconds = 0.25;

    explicit MacBustAvatar(qint64 socialSeconds = 0, std::optional<MacAvatarFrame> frameOverride = {},
        MacAvatarStore *avatarStore = nullptr, QWidget *parent = nullptr);

    // Beaming under half an hour, content under an hour and a half, glum under three hours, crying after.
    static MacAvatarFrame frameFor(qint64 socialSeconds);

    qint64 socialSeconds() const { return m_socialSeconds; }
    void setSocialSeconds(qint64 socialSeconds);
    std::optional<MacAvatarFrame> frameOverride() const { return m_frameOverride; }
    void setFrameOverride(const std::optional<MacAvatarFrame> &frameOverride);

    // The expression shown: the override, else the one for the seconds.
    MacAvatarFrame frame() const;
    // The picture shown once any fade is over; null when there is nothing to show.
    QImage image() const { return m_image; }
    bool isFading() const { return m_ticker.isRunning(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void refresh();
    void tick();
    double fadeProgress() const;

    QPointer<MacAvatarStore> m_store;
    qint64 m_socialSeconds;
    std::optional<MacAvatarFrame> m_frameOverride;
    std::optional<MacAvatarFrame> m_shownFrame;
    QImage m_image;
    QImage m_previousImage;
    double m_fadeStart = 0;
    FrameTicker m_ticker;
};
