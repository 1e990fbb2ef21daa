#pragma once

#include <QList>
#include <QWidget>

class SummaryDetailRow;

// The card under a summary's figures: its rows one below the other on a faint rounded panel.
class SummaryDetailsCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SummaryDetailsCard)

public:
    explicit SummaryDetailsCard(const QList<SummaryDetailRow *> &rows, QWidget *parent = nullptr);

    const QList<SummaryDetailRow *> &rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<SummaryDetailRow *> m_rows;
};
