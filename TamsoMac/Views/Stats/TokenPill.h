#pragma once

#include <QColor>
#include <QWidget>

// Today's free tokens in a glass pill: the pause sign in the aura colour beside the figure.
class TokenPill final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TokenPill)

public:
    explicit TokenPill(QWidget *parent = nullptr);

    qint64 tokens() const { return m_tokens; }
    void setTokens(qint64 tokens);
    QColor auraColor() const { return m_auraColor; }
    void setAuraColor(const QColor &color);
    // The figure as shown.
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_tokens = 0;
    QColor m_auraColor;
};
