#pragma once

#include <QWidget>

class MacAuraIcon;
class QHBoxLayout;
class QLabel;

// The head of a usage card: the aura icon on a glass tile, the title over a subtitle, and room on the
// trailing side for one more piece (the today panel's token pill).
class UsageCardHeader final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UsageCardHeader)

public:
    // subtitleOpacity: the subtitle's white (0.7 for a caption, 0.5 for a date).
    UsageCardHeader(const QString &icon, const QString &title, qreal subtitleOpacity, QWidget *parent = nullptr);

    void setSubtitle(const QString &subtitle);
    QString subtitle() const;
    QString title() const;
    void setStreak(qint64 streak);
    MacAuraIcon *icon() const { return m_icon; }
    // Adds the piece after the flexible space; the header takes ownership.
    void setTrailing(QWidget *widget);

private:
    MacAuraIcon *m_icon;
    QLabel *m_title;
    QLabel *m_subtitle;
    QHBoxLayout *m_layout;
};
