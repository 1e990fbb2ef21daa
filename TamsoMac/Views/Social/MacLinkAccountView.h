#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QPushButton;

// Stands in for the card a social page shows while no phone account is linked, until it is built:
// the page's title and sentence and the button that starts linking.
class MacLinkAccountView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacLinkAccountView)

public:
    MacLinkAccountView(const QString &icon, const QString &title, const QString &subtitle, const QColor &auraColor,
                       std::function<void()> onConnect, QWidget *parent = nullptr);

    QString icon() const { return m_icon; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QColor auraColor() const { return m_auraColor; }
    QPushButton *connectButton() const { return m_connectButton; }

private:
    QString m_icon;
    QString m_title;
    QString m_subtitle;
    QColor m_auraColor;
    std::function<void()> m_onConnect;
    QPushButton *m_connectButton;
};
