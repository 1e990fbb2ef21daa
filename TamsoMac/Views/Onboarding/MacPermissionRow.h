#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

#include <functional>

class MacPaintedButton;
class QLabel;

// One permission on the permission step: its icon, a title and a line under it, and on the right
// either the green "granted" mark or a "grant" button that asks for it.
class MacPermissionRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacPermissionRow)

public:
    static constexpr int iconSide = 34;
    static constexpr qreal cornerRadius = 16;

    // icon null: the window-access tile (a waving figure on a brand-tinted square).
    MacPermissionRow(const QIcon &icon, std::function<void()> grant, QWidget *parent = nullptr);

    // Shown as given, never looked up again.
    void setTexts(const QString &title, const QString &subtitle);
    void setGranted(bool granted);

    QString title() const;
    QString subtitle() const;
    bool isGranted() const { return m_granted; }
    MacPaintedButton *grantButton() const { return m_grant; }
    QWidget *grantedMark() const { return m_mark; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_granted = false;
    QLabel *m_title;
    QLabel *m_subtitle;
    MacPaintedButton *m_grant;
    QWidget *m_mark;
};
