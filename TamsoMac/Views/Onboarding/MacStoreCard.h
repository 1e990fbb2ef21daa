#pragma once

#include <QImage>
#include <QWidget>

// The card that leads to the phone app: its store page's QR code, sharp on a white tile, beside a
// title and a line on what the phone app adds.
class MacStoreCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacStoreCard)

public:
    static constexpr int codeSide = 88;
    static constexpr int codeMargin = 6;
    static constexpr int padding = 14;
    static constexpr int textWidth = 240;
    static constexpr qreal cornerRadius = 18;

    explicit MacStoreCard(const QImage &code, QWidget *parent = nullptr);

    QImage code() const { return m_code; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_code;
    QWidget *m_tile;
};
