#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>

#include "TamsoMac/Components/AnimatedValue.h"
#include "TamsoMac/Components/FrameTicker.h"

class MacPaintedButton;
class QLabel;

// One permission on the permission step: its icon, a title and a line under it, and on the right
// either the green "granted" mark or a "grant" button that asks for it. A change of state on screen
// springs: the mark grows from nothing as the button fades, and the rim turns green (or back).
class MacPermissionRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacPermissionRow)

public:
    static constexpr int iconSide = 34;
    static constexpr qreal cornerRadius = 16;
    static constexpr double springResponse = 0.35;
    static constexpr double springDamping = 0.8;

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
    // How far the row has gone towards granted: 0 not granted, 1 granted, in between (and a little
    // past) while it springs. The mark's scale, its opacity and the rim's colour follow it.
    double grantedAmount() const;
    bool isAnimating() const;
    QColor rimColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void tick();
    void settle();

    bool m_granted = false;
    AnimatedValue m_amount {0};
    FrameTicker m_ticker;
    // While the row springs, pictures of the button and the mark stand in for them.
    QPixmap m_grantPicture;
    QRect m_grantPlace;
    QPixmap m_markPicture;
    QRect m_markPlace;
    QLabel *m_title;
    QLabel *m_subtitle;
    MacPaintedButton *m_grant;
    QWidget *m_mark;
};
