#pragma once

#include <QColor>
#include <QWidget>

class PlainLabel;
class QVBoxLayout;
class SymbolView;

// The frame of each mode in the focus-mode sheet: a header band with the mode's symbol, its title and,
// for the mode in force, an "active" badge; a divider; then the card's own content in a padded column.
// The active card is outlined in the aura colour. The header band takes no clicks.
class FocusModeCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusModeCard)

public:
    static constexpr qreal cornerRadius = 20;
    static constexpr int contentPadding = 18;
    static constexpr int contentSpacing = 12;

    FocusModeCard(const QString &title, const QString &icon, QWidget *parent = nullptr);

    bool isActive() const { return m_active; }
    void setActive(bool active);
    void setAuraColor(const QColor &color);
    QColor auraColor() const { return m_auraColor; }

    // Where the card's content goes, top to bottom, left-aligned.
    QVBoxLayout *contentLayout() const { return m_content; }
    bool badgeShown() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshLook();

    bool m_active = false;
    QColor m_auraColor;
    QWidget *m_header;
    SymbolView *m_icon;
    QWidget *m_badge;
    QVBoxLayout *m_content;
};
