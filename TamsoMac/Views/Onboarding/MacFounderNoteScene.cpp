#include "TamsoMac/Views/Onboarding/MacFounderNoteScene.h"

#include <QPainter>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Helpers/AppColors.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Views/Onboarding/MacIntroPillButton.h"

using Curve = AnimatedValue::Curve;
using GlassPainting::white;

namespace {

constexpr qreal kSidePadding = 40;
constexpr qreal kPhotoBottom = 24;
constexpr qreal kHeadingBottom = 18;
constexpr qreal kParagraphSpacing = 13;
constexpr qreal kSignatureTop = 16;
constexpr qreal kPhotoRadius = 16;
constexpr double kParagraphStart = 0.2;
constexpr double kParagraphStep = 0.15;

} // namespace

MacFounderNoteScene::MacFounderNoteScene(const MacFounderNote &note, Action onContinue, QWidget *parent)
    : MacIntroSceneWidget(parent)
    , m_note(note)
    , m_photo(photo(note.photoName))
    , m_continue(new MacIntroPillButton(note.ctaTitle, this))
    , m_heading(TextBlock::plain(note.heading, appFont(QStringLiteral("InstrumentSerif-Regular"), 30), Qt::AlignLeft))
    , m_signature(
          TextBlock::plain(note.signature, appFont(QStringLiteral("InstrumentSerif-Italic"), 19), Qt::AlignLeft))
{
    setObjectName(QStringLiteral("MacFounderNoteScene"));
    for (const MacFounderNoteParagraph &paragraph : note.paragraphs)
        m_paragraphs.push_back(TextBlock(styled(paragraph), Qt::AlignLeft));
    m_continue->bindOpacity(&m_ctaOpacity);
    // Each use of the button ends the introduction, whether or not the entrance has finished.
    setBottomButton(m_continue, std::move(onContinue));
}

QImage MacFounderNoteScene::photo(const QString &photoName)
{
    // Looked up each time a note is shown: a missing picture simply leaves the photo out.
    return Bundle::tamso().image(photoName, QStringLiteral("png"));
}

QList<TextRun> MacFounderNoteScene::styled(const MacFounderNoteParagraph &paragraph)
{
    QList<TextRun> runs;
    for (const MacFounderNoteRun &run : paragraph) {
        runs.append(
            {appFont(run.strong ? QStringLiteral("Outfit-SemiBold") : QStringLiteral("Outfit-Regular"), 15), run.text});
    }
    return runs;
}

double MacFounderNoteScene::paragraphShown(int index) const
{
    return index >= 0 && index < int(m_paragraphShown.size()) ? m_paragraphShown[std::size_t(index)].value(now()) : 0;
}

QRectF MacFounderNoteScene::paragraphRect(int index) const
{
    if (index < 0 || std::size_t(index) >= m_paragraphs.size())
        return {};
    return QRectF(m_paragraphAt[std::size_t(index)], m_paragraphs[std::size_t(index)].size());
}

void MacFounderNoteScene::runEntrance()
{
    animate(m_photoOpacity, 1, 0.3, Curve::easeOut);
    animate(m_headingOpacity, 1, 0.3, Curve::easeOut);
    const int count = int(m_paragraphs.size());
    for (int i = 0; i < count; ++i) {
        after(kParagraphStart + i * kParagraphStep, [this, i] {
            m_paragraphsVisible = std::max(m_paragraphsVisible, i + 1);
            if (std::size_t(i) < m_paragraphShown.size())
                spring(m_paragraphShown[std::size_t(i)], 1, 0.6, 0.78);
        });
    }
    const double signatureAt = (count - 1) * kParagraphStep + kParagraphStart + 0.45;
    animate(m_signatureOpacity, 1, 0.5, Curve::easeOut, signatureAt);
    animate(m_ctaOpacity, 1, 0.5, Curve::easeOut, signatureAt + 0.25);
}

void MacFounderNoteScene::relayout()
{
    const qreal w = width();
    const qreal columnWidth = std::min(columnMaxWidth, std::max<qreal>(1, w - 2 * kSidePadding));
    m_heading.layout(columnWidth);
    qreal content = (showsPhoto() ? photoSide + kPhotoBottom : 0) + m_heading.size().height() + kHeadingBottom;
    for (std::size_t i = 0; i < m_paragraphs.size(); ++i)
        content += m_paragraphs[i].layout(columnWidth).height() + (i > 0 ? kParagraphSpacing : 0);
    content += kSignatureTop + m_signature.layout(columnWidth).height();

    const qreal buttonTop = placeBottomButton();

    qreal y = centredTop(buttonTop, content);
    m_column = QRectF((w - columnWidth) / 2, y, columnWidth, content);
    if (showsPhoto()) {
        m_photoRect = QRectF(m_column.center().x() - photoSide / 2, y, photoSide, photoSide);
        y += photoSide + kPhotoBottom;
    } else {
        m_photoRect = QRectF();
    }
    m_headingAt = QPointF(m_column.left(), y);
    y += m_heading.size().height() + kHeadingBottom;
    m_paragraphAt.clear();
    for (const TextBlock &paragraph : m_paragraphs) {
        m_paragraphAt.emplace_back(m_column.left(), y);
        y += paragraph.size().height() + kParagraphSpacing;
    }
    y += kSignatureTop - kParagraphSpacing;
    m_signatureAt = QPointF(m_column.left(), y);
}

void MacFounderNoteScene::paintPhoto(QPainter &painter) const
{
    const QRectF square(-photoSide / 2, -photoSide / 2, photoSide, photoSide);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(m_photoRect.center());
    painter.rotate(-1.5);
    const QPainterPath frame = GlassPainting::continuousRoundedRect(square, kPhotoRadius);
    painter.save();
    painter.setClipPath(frame);
    // Filled into the square with its aspect kept; the frame cuts off what overflows.
    const QSizeF filled = QSizeF(m_photo.size()).scaled(square.size(), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(QRectF(QPointF(-filled.width() / 2, -filled.height() / 2), filled), m_photo);
    painter.restore();
    painter.setPen(QPen(white(0.12), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(frame);

    // A strip of tape across the top edge, askew.
    const QSizeF tape(photoSide * 0.52, photoSide * 0.14);
    painter.translate(-photoSide * 0.16, -photoSide * 0.07);
    painter.translate(0, square.top() + tape.height() / 2);
    painter.rotate(4);
    painter.fillPath(
        GlassPainting::continuousRoundedRect(QRectF(QPointF(-tape.width() / 2, -tape.height() / 2), tape), 2),
        QColor::fromRgbF(0.93f, 0.87f, 0.76f, 0.32f));
    painter.restore();
}

void MacFounderNoteScene::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (const qreal opacity = photoOpacity(); showsPhoto() && opacity > 0) {
        painter.setOpacity(opacity);
        paintPhoto(painter);
    }
    if (const qreal opacity = headingOpacity(); opacity > 0) {
        painter.setOpacity(opacity);
        m_heading.draw(&painter, m_headingAt, QColor(Qt::white));
    }
    for (std::size_t i = 0; i < m_paragraphs.size(); ++i) {
        const qreal shown = paragraphShown(int(i));
        if (shown <= 0)
            continue;
        painter.setOpacity(std::min<qreal>(1, shown));
        m_paragraphs[i].draw(&painter, m_paragraphAt[i] + QPointF(0, paragraphDrop * (1 - shown)), white(0.85));
    }
    if (const qreal opacity = signatureOpacity(); opacity > 0) {
        painter.setOpacity(opacity);
        m_signature.draw(&painter, m_signatureAt, AppColors::brandPrimary());
    }
}

QRect MacFounderNoteScene::animatedArea(const AnimatedValue *value) const
{
    if (value == &m_photoOpacity)
        return around(m_photoRect, photoSide * 0.2);
    if (value == &m_headingOpacity)
        return around(headingRect(), 2);
    for (std::size_t i = 0; i < m_paragraphShown.size(); ++i) {
        if (value == &m_paragraphShown[i])
            return around(paragraphRect(int(i)).adjusted(0, 0, 0, paragraphDrop), 2);
    }
    if (value == &m_signatureOpacity)
        return around(signatureRect(), 2);
    if (value == &m_ctaOpacity)
        return m_continue->geometry();
    return rect();
}
