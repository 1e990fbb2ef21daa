#pragma once

#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;

// The title row of a month calendar: a chevron back, the month's name, a chevron forward. A chevron
// that cannot be used is dimmed and takes no clicks.
class CalendarMonthHeader final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalendarMonthHeader)

public:
    explicit CalendarMonthHeader(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    void setCanGoBack(bool can);
    void setCanGoForward(bool can);
    QAbstractButton *backButton() const { return m_back; }
    QAbstractButton *forwardButton() const { return m_forward; }

signals:
    void back();
    void forward();

private:
    QAbstractButton *m_back;
    QLabel *m_title;
    QAbstractButton *m_forward;
};
