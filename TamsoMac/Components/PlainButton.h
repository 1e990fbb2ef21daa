#pragma once

#include <QAbstractButton>

#include <functional>

class QHBoxLayout;

// A button that looks like what it holds: a label, a row of symbols and texts, a whole card, laid in
// as its content, with an optional background painted behind it. The content never takes the mouse,
// so the whole area is one click target.
class PlainButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlainButton)

public:
    // Paints the background of the button's whole rectangle; pressed while the mouse holds it down.
    using Background = std::function<void(QPainter *painter, const QRectF &rect, bool pressed)>;

    explicit PlainButton(QWidget *content, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    // The room between the button's edges and its content.
    void setContentMargins(const QMargins &margins);
    void setBackground(Background background);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_content;
    QHBoxLayout *m_layout;
    Background m_background;
};
