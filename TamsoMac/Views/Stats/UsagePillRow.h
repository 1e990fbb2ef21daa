#pragma once

#include <QFont>
#include <QIcon>
#include <QString>
#include <QWidget>

class QPainter;

// One app or site of a usage list: a glass pill with its time, whose length grows with the time, then
// the app's icon (the globe for a site) and its name. The first row of a list sorted largest first gets
// the full-length pill when the list passes its own largest time as maxSeconds.
class UsagePillRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UsagePillRow)

public:
    static constexpr qreal spacing = 8;
    static constexpr qreal minimumPill = 44;

    // A text fitted into a width: set in the font, shrunk down to minimumScale of its size when it does
    // not fit, then cut at its end.
    struct FittedText
    {
        QFont font;
        QString text;
    };
    static FittedText fitted(const QString &text, const QFont &font, qreal width, qreal minimumScale = 0.75);

    // The part of the full length a time earns: 0 without a scale, and never more than all of it (a
    // folded row's total may be larger than the scale its list passes).
    static qreal share(double seconds, double maxSeconds);
    // The pill's length in a row of the given width: 44 for nothing, 55 % of the row for a full share.
    static qreal pillLength(qreal share, qreal rowWidth);
    // The pill's glass: a faint diagonal gradient in a rounded rectangle under a thin light rim.
    static void paintPillGlass(QPainter *painter, const QRectF &rect);
    // The tile behind a letter or the globe.
    static void paintIconTile(QPainter *painter, const QRectF &rect);
    // The first character of a name, upper-cased; empty for an empty name.
    static QString initial(const QString &name);
    // The installed application's icon for a usage key; null for a site, an unknown app or an app
    // without one.
    static QIcon applicationIcon(const QString &key);

    UsagePillRow(const QString &key, const QString &name, double seconds, double maxSeconds, qreal barHeight,
                 qreal iconSize, QWidget *parent = nullptr);

    // New figures for the same key.
    void setTimes(const QString &name, double seconds, double maxSeconds);

    QString key() const { return m_key; }
    QString name() const { return m_name; }
    double seconds() const { return m_seconds; }
    double maxSeconds() const { return m_maxSeconds; }
    // Whether the row shows the letter tile instead of an application's icon (a site shows the globe).
    bool showsInitial() const;
    // Where the pill sits now, in widget coordinates.
    QRectF pillRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_key;
    QString m_name;
    double m_seconds;
    double m_maxSeconds;
    qreal m_barHeight;
    qreal m_iconSize;
    QIcon m_icon;
};
