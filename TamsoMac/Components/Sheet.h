#pragma once

#include <QColor>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <QWidget>

#include "TamsoMac/Components/KeptPicture.h"

class QAbstractButton;
class SheetHost;

// A panel presented over a window: a fixed size in logical pixels, a dark rounded backing, and a
// close button in the top-trailing corner. Escape and the close button dismiss it unless the sheet
// forbids it; a sheet with a close control of its own hides the standard one. Subclasses put their
// content in the sheet as its children or through a layout set on it.
class Sheet : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Sheet)

public:
    // The panel's corners; content that paints its own backdrop keeps to them.
    static constexpr qreal cornerRadius = 18;

    explicit Sheet(const QSize &size, QWidget *parent = nullptr);
    ~Sheet() override;

    // A sheet around a view that sets no size of its own; the sheet takes ownership of content.
    Sheet(QWidget *content, const QSize &size, QWidget *parent = nullptr);

    // The sheet that holds the widget, or none: the way a view inside a sheet closes it.
    static Sheet *of(QWidget *widget);

    QSize sheetSize() const { return m_sheetSize; }
    // A sheet whose height follows its content changes size while it is up; the host re-centres it.
    void setSheetSize(const QSize &size);
    // The colour of the rounded backing.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    // Where the sheet hides what lies beneath it completely, in its own coordinates: the inside of its
    // backing, less the rim and the curves of the corners, whose pixels are only partly covered.
    QRegion opaqueRegion() const;
    QWidget *content() const { return m_content; }

    // Escape and the close button dismiss the sheet (true by default).
    bool isDismissible() const { return m_dismissible; }
    void setDismissible(bool dismissible);
    bool showsCloseButton() const { return m_showsCloseButton; }
    void setShowsCloseButton(bool shows);
    QAbstractButton *closeButton() const { return m_closeButton; }

    // Closes the sheet, whoever asks: the sheet's own controls, Escape, or the presenter. The host
    // shows the next queued sheet, and the sheet is deleted on a later turn.
    void dismiss();
    bool isPresented() const;

signals:
    // Once per sheet, when it leaves the screen or the queue for any reason.
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class SheetHost;
    void placeCloseButton();

    QSize m_sheetSize;
    QColor m_backgroundColor;
    // The backing is repainted in small places (an animated part in the sheet); it is drawn once.
    KeptPicture m_backing;
    bool m_dismissible = true;
    bool m_showsCloseButton = true;
    bool m_dismissed = false;
    QAbstractButton *m_closeButton;
    QWidget *m_content = nullptr;
    QPointer<SheetHost> m_host;
};
