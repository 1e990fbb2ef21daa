#pragma once

#include <QImage>
#include <QWidget>

// An icon in the variant of the user's aura level (see MacAuraIconResolver), drawn aspect-fit in
// whatever size the caller gives it; nothing when the bundle has no such picture.
class MacAuraIcon final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacAuraIcon)

public:
    explicit MacAuraIcon(const QString &base, qint64 streak = 0, QWidget *parent = nullptr);

    QString base() const { return m_base; }
    void setBase(const QString &base);
    qint64 streak() const { return m_streak; }
    void setStreak(qint64 streak);

    // What the icon shows now; null when nothing.
    QImage image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void resolve();

    QString m_base;
    qint64 m_streak;
    QImage m_image;
};
