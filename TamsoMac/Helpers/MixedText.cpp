#include "TamsoMac/Helpers/MixedText.h"

namespace {

QString fontStyle(const QFont &font)
{
    // Family names are letters, digits, spaces and dashes; anything else could break out of the style.
    QString family = font.family();
    family.removeIf([](QChar c) { return !c.isLetterOrNumber() && c != u' ' && c != u'-' && c != u'_'; });
    const QString size = font.pixelSize() > 0 ? QString::number(font.pixelSize()) + QStringLiteral("px")
                                              : QString::number(font.pointSizeF()) + QStringLiteral("pt");
    return QStringLiteral("font-family:'%1'; font-size:%2; font-weight:%3; font-style:%4;")
        .arg(family, size, QString::number(font.weight()),
            font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"));
}

} // namespace

QString mixedText(const QList<TextRun> &runs)
{
    if (runs.isEmpty())
        return {};
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap;\">");
    for (const TextRun &run : runs)
        html += QStringLiteral("<span style=\"") + fontStyle(run.font) + QStringLiteral("\">")
            + run.text.toHtmlEscaped() + QStringLiteral("</span>");
    html += QStringLiteral("</span>");
    return html;
}
