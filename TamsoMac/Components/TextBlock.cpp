#include "TamsoMac/Components/TextBlock.h"

#include <QPainter>
#include <QTextOption>

#include <cmath>

#include "TamsoMac/Components/GlassPainting.h"

namespace {

// Wide enough that no line of a screen's text breaks.
constexpr qreal kUnbounded = 100000;

} // namespace

TextBlock::TextBlock()
    : m_alignment(Qt::AlignHCenter)
    , m_letterSpacing(0)
{
}

TextBlock::TextBlock(const QList<TextRun> &runs, Qt::Alignment alignment, qreal letterSpacing)
    : m_runs(runs)
    , m_alignment(alignment)
    , m_letterSpacing(letterSpacing)
{
    layout();
}

TextBlock TextBlock::plain(const QString &text, const QFont &font, Qt::Alignment alignment)
{
    return TextBlock({{font, text}}, alignment);
}

TextBlock::~TextBlock() = default;
TextBlock::TextBlock(TextBlock &&other) noexcept = default;
TextBlock &TextBlock::operator=(TextBlock &&other) noexcept = default;

QString TextBlock::text() const
{
    QString joined;
    for (const TextRun &run : m_runs)
        joined += run.text;
    return joined;
}

int TextBlock::lineCount() const
{
    return m_layout ? m_layout->lineCount() : 0;
}

QSizeF TextBlock::layout(qreal maxWidth)
{
    const QString joined = text();
    if (joined.isEmpty()) {
        m_layout.reset();
        m_size = QSizeF();
        return m_size;
    }
    // Line breaks in a text start a new line, as they do in a label.
    QString shown = joined;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);

    QList<QTextLayout::FormatRange> formats;
    int start = 0;
    for (const TextRun &run : std::as_const(m_runs)) {
        QTextLayout::FormatRange range;
        range.start = start;
        range.length = int(run.text.size());
        QFont font = run.font;
        if (m_letterSpacing != 0)
            font.setLetterSpacing(QFont::AbsoluteSpacing, m_letterSpacing);
        range.format.setFont(font);
        formats.append(range);
        start += range.length;
    }

    const auto breakLines = [&](qreal width) {
        auto layout = std::make_unique<QTextLayout>(shown, m_runs.first().font);
        QTextOption option(m_alignment);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        layout->setFormats(formats);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        qreal y = 0;
        qreal widest = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout->endLayout();
        return std::make_pair(std::move(layout), QSizeF(std::ceil(widest), std::ceil(y)));
    };

    // Break at the width allowed, then lay the lines out again as wide as the widest of them, so the
    // alignment places each line inside the block itself.
    const qreal widest = breakLines(maxWidth > 0 ? maxWidth : kUnbounded).second.width();
    auto fitted = breakLines(maxWidth > 0 ? std::min(maxWidth, widest) : widest);
    m_layout = std::move(fitted.first);
    m_size = fitted.second;
    return m_size;
}

void TextBlock::draw(QPainter *painter, const QPointF &origin, const QBrush &brush) const
{
    if (!m_layout)
        return;
    painter->save();
    painter->setPen(QPen(brush, 0));
    m_layout->draw(painter, origin);
    painter->restore();
}

QImage TextBlock::image(const QBrush &brush, qreal devicePixelRatio, qreal margin) const
{
    const QSizeF logical = m_size + QSizeF(2 * margin, 2 * margin);
    QImage image((logical * devicePixelRatio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(margin, margin);
    draw(&painter, QPointF(0, 0), brush);
    return image;
}

QImage TextBlock::blurredImage(const QBrush &brush, qreal radius, qreal devicePixelRatio) const
{
    QImage soft = image(brush, devicePixelRatio, blurMargin(radius));
    if (radius > 0)
        GlassPainting::blurImage(soft, radius / 2 * devicePixelRatio);
    return soft;
}

QBrush TextBlock::horizontalGradient(const QPointF &origin, const QColor &leading, const QColor &trailing) const
{
    QLinearGradient gradient(origin, origin + QPointF(m_size.width(), 0));
    gradient.setColorAt(0, leading);
    gradient.setColorAt(1, trailing);
    return QBrush(gradient);
}
