#pragma once

#include <QString>
#include <QWidget>

class PlainLabel;

// One line of a summary's details card: a symbol in its own column, a title, and a body below it that
// wraps over as many lines as it needs.
class SummaryDetailRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SummaryDetailRow)

public:
    SummaryDetailRow(const QString &icon, const QString &title, const QString &body, QWidget *parent = nullptr);

    QString icon() const { return m_icon; }
    QString title() const;
    QString body() const;

private:
    QString m_icon;
    PlainLabel *m_title;
    PlainLabel *m_body;
};
