#pragma once

#include <QWidget>

class PlainLabel;

// The line under a mode's settings that says what a session blocks: "blocks your social apps: 3 apps
// + 120 sites".
class FocusBlockedSummary final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusBlockedSummary)

public:
    explicit FocusBlockedSummary(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

private:
    PlainLabel *m_label;
};
