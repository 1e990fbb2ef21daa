#pragma once

#include <QAbstractButton>

// A chevron of a calendar's title row in a 44-point square: white, dimmed while disabled.
class ChevronButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChevronButton)

public:
    // symbol: "chevron.left" or "chevron.right"; name: what it says to assistive tools.
    ChevronButton(const QString &symbol, const QString &name, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
};
