#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QWidget>

#include <optional>

#include "TamsoMac/Views/Shell/SidebarItem.h"

class QAbstractButton;
class QLabel;

// The main window's sidebar column: the logo and wordmark with the aura button, one row per section,
// and the phone app's download code at the bottom. It only asks for a section (a click, or the arrow
// keys); the main window decides whether the selection moves.
class MainWindowSidebar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindowSidebar)

public:
    static constexpr int minimumWidth = 190;
    static constexpr int idealWidth = 210;
    static constexpr int maximumWidth = 250;

    explicit MainWindowSidebar(QWidget *parent = nullptr);

    SidebarItem selectedItem() const { return m_selected; }
    void setSelectedItem(SidebarItem item);
    QColor auraColor() const { return m_auraColor; }
    void setAuraColor(const QColor &color);
    // The aura level's name beside "aura:", or none to hide the aura button.
    void setAuraLevelName(const std::optional<QString> &name);
    void setLogo(const QImage &logo);
    void setStoreQR(const std::optional<QImage> &qr);

    QAbstractButton *rowButton(SidebarItem item) const;
    QAbstractButton *auraButton() const { return m_auraButton; }
    bool showsFooter() const;

    QSize sizeHint() const override { return QSize(idealWidth, 480); }

signals:
    void itemRequested(SidebarItem item);
    void auraButtonClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    SidebarItem m_selected = SidebarItem::dashboard;
    QColor m_auraColor;
    QList<QAbstractButton *> m_rows;
    QLabel *m_logo;
    QWidget *m_wordmark;
    QAbstractButton *m_auraButton;
    QWidget *m_footer;
    QLabel *m_qr;
};
