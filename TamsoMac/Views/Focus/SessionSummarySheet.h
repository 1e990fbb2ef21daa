#pragma once

#include <QColor>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "TamsoMac/Helpers/MixedText.h"

class FocusActionButton;
class PlainLabel;
class QAbstractButton;
class QBoxLayout;
class QVBoxLayout;
class TamsoAnimatedBackground;

// What the three session summaries share: the animated backdrop in the aura's colours, a two-part
// title with a subtitle and a close button, the session's picture over its glow, the sheet's own
// sections, and the "done" button. The sheets keep no state; both buttons run onClose and nothing
// else. The aura colour is read again whenever the streak changes.
class SessionSummarySheet : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SessionSummarySheet)

public:
    static const QSize sheetSize;

    ~SessionSummarySheet() override;

    // The glow of the user's aura level now, the brand colour below one day.
    static QColor summaryAuraColor();
    // Whole minutes as "45m", "2h" or "1h 30m".
    static QString summaryFormatDuration(qint64 minutes);

    const std::function<void()> &onClose() const { return m_onClose; }
    QAbstractButton *closeButton() const { return m_close; }
    QAbstractButton *doneButton() const;
    // Every text the sheet shows, top to bottom (headings without their fonts).
    QStringList shownTexts() const;

protected:
    SessionSummarySheet(const QList<TextRun> &title, const QString &subtitle, const QString &imageName,
                        const QColor &glowColor, std::function<void()> onClose, QWidget *parent);

    // The sheet's own sections go here, between the picture and the "done" button.
    void addSection(QWidget *section);
    // Two figures side by side over their labels, with a thin line between them. The second figure's
    // colour may follow the aura (it is then returned, for applyAura to recolour).
    QWidget *figureRow(const QString &first, const QString &firstLabel, const QString &second,
                       const QString &secondLabel, qreal figureSize, PlainLabel **secondFigure = nullptr);
    // A large figure over a small caption, centred.
    QWidget *figureBlock(const QString &figure, qreal figureSize, const QString &caption, qreal captionSize);
    // The aura changed: the sheet recolours what it drew in the old one.
    virtual void applyAura(const QColor &aura);

    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshAura();

    std::function<void()> m_onClose;
    TamsoAnimatedBackground *m_background;
    QVBoxLayout *m_sections;
    QAbstractButton *m_close;
    FocusActionButton *m_done;
};
