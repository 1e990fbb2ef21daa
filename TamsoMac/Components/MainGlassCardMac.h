#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class GlassShadowEffect;

// The lighter card of the dashboard and the usage sheet: its content on a tinted gradient backing,
// with a gradient border over it, cut to a rounded rectangle, with a soft double shadow. As large as
// its content, which brings its own margins; around no content it takes no room and draws nothing.
class MainGlassCardMac final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainGlassCardMac)

public:
    MainGlassCardMac(qreal cornerRadius, const QColor &tint, qreal tintOpacity, QWidget *content = nullptr,
        QWidget *parent = nullptr);

    qreal cornerRadius() const { return m_cornerRadius; }
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_cornerRadius;
    QColor m_tint;
    qreal m_tintOpacity;
    QPointer<QWidget> m_content;
    GlassShadowEffect *m_effect;
    bool m_hiddenForNoContent = false;
};
