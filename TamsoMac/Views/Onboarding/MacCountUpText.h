#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

#include "TamsoMac/Components/AnimatedValue.h"
#include "TamsoMac/Components/FrameTicker.h"

// One line of text around a whole number, as in "picked: %lld/3". When the number changes, each digit
// that changed rolls: the old one rises out of sight and fades while the new one rises into its place
// from below, whichever way the number went; digits that stayed stand still, and the text after the
// number slides to its new place. The colour moves with the digits.
class MacCountUpText final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacCountUpText)

public:
    static constexpr double changeSeconds = 0.25;
    // How far a digit rises, as a share of the line's height.
    static constexpr qreal riseShare = 0.6;

    // A glyph as drawn at one moment: where it stands on the line, how far it has still to rise (in
    // line heights: positive below its place, negative above), and how opaque it is.
    struct Glyph
    {
        QString text;
        qreal x = 0;
        qreal rise = 0;
        qreal opacity = 1;
    };

    explicit MacCountUpText(const QFont &font, QWidget *parent = nullptr);

    // format holds "%lld" once, where the number goes.
    void setValue(const QString &format, qint64 value, const QColor &textColor);

    qint64 value() const { return m_value; }
    // The whole text as it stands once the change has ended.
    QString text() const;
    QColor color() const;
    // 0 when a change has just begun, 1 at rest.
    double progress() const;

    // The pieces of the line at a moment of a change from one number to another (progress 0...1).
    static QList<Glyph> glyphs(const QString &format, qint64 from, qint64 to, double progress,
                               const QFontMetricsF &metrics);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void tick();

    QFont m_font;
    QString m_format;
    qint64 m_value = 0;
    qint64 m_previousValue = 0;
    QColor m_color;
    QColor m_previousColor;
    AnimatedValue m_progress {1};
    FrameTicker m_ticker;
};
