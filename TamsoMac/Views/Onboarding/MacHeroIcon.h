#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

// The big mark at the top of the welcome and ready pages, in a frame 100 points high: a picture
// with rounded corners and a soft shadow below it, or a symbol on a frosted circle.
class MacHeroIcon final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacHeroIcon)

public:
    static constexpr qreal side = 100;
    static constexpr qreal imageCornerRadius = 23;
    static constexpr qreal symbolSize = 54;

    // The picture, or (when it is null) the symbol in the colour.
    MacHeroIcon(const QImage &image, const QString &symbol, const QColor &symbolColor, QWidget *parent = nullptr);

    bool showsImage() const { return !m_image.isNull(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    QString m_symbol;
    QColor m_symbolColor;
};
