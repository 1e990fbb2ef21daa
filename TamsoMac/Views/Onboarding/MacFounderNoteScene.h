#pragma once

#include <QImage>

#include <array>
#include <vector>

#include "TamsoMac/Components/TextBlock.h"
#include "TamsoMac/Models/MacFounderNote.h"
#include "TamsoMac/Views/Onboarding/MacIntroSceneWidget.h"

class MacIntroPillButton;

// The founder's note that closes the introduction, laid out as a letter: a slightly tilted photo with a
// strip of tape, a greeting, three paragraphs, a signature and the button that ends the introduction.
// Everything fades in once, in order. The texts are the note's own, shown as they stand.
class MacFounderNoteScene final : public MacIntroSceneWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacFounderNoteScene)

public:
    static constexpr qreal photoSide = 180;
    static constexpr qreal columnMaxWidth = 480;
    static constexpr qreal paragraphDrop = 10;

    MacFounderNoteScene(const MacFounderNote &note, Action onContinue, QWidget *parent = nullptr);

    const MacFounderNote &note() const { return m_note; }
    // The photo of the note's persona from the bundle, or a null image.
    static QImage photo(const QString &photoName);
    bool showsPhoto() const { return !m_photo.isNull(); }

    // A paragraph as drawn: its plain runs in the regular face, its strong runs in semibold.
    static QList<TextRun> styled(const MacFounderNoteParagraph &paragraph);

    double photoOpacity() const { return m_photoOpacity.value(now()); }
    double headingOpacity() const { return m_headingOpacity.value(now()); }
    int paragraphsVisible() const { return m_paragraphsVisible; }
    double paragraphShown(int index) const;
    double signatureOpacity() const { return m_signatureOpacity.value(now()); }
    double ctaOpacity() const { return m_ctaOpacity.value(now()); }
    MacIntroPillButton *continueButton() const { return m_continue; }

    // The letter column and where its parts are laid out.
    QRectF columnRect() const { return m_column; }
    QRectF photoRect() const { return m_photoRect; }
    QRectF headingRect() const { return QRectF(m_headingAt, m_heading.size()); }
    QRectF paragraphRect(int index) const;
    QRectF signatureRect() const { return QRectF(m_signatureAt, m_signature.size()); }

protected:
    void runEntrance() override;
    void relayout() override;
    void paintEvent(QPaintEvent *event) override;
    QRect animatedArea(const AnimatedValue *value) const override;

private:
    void paintPhoto(QPainter &painter) const;

    MacFounderNote m_note;
    QImage m_photo;
    AnimatedValue m_photoOpacity {0};
    AnimatedValue m_headingOpacity {0};
    int m_paragraphsVisible = 0;
    std::array<AnimatedValue, 3> m_paragraphShown;
    AnimatedValue m_signatureOpacity {0};
    AnimatedValue m_ctaOpacity {0};

    MacIntroPillButton *m_continue;
    TextBlock m_heading;
    std::vector<TextBlock> m_paragraphs;
    TextBlock m_signature;
    QRectF m_column;
    QRectF m_photoRect;
    QPointF m_headingAt;
    std::vector<QPointF> m_paragraphAt;
    QPointF m_signatureAt;
};
