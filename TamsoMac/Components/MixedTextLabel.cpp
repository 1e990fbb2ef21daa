#include "TamsoMac/Components/MixedTextLabel.h"

MixedTextLabel::MixedTextLabel(const QList<TextRun> &runs, const QColor &color, QWidget *parent)
    : QLabel(parent)
{
    // mixedText escapes the runs' texts: the markup is only the fonts.
    setTextFormat(Qt::RichText);
    setText(mixedText(runs));
    setAttribute(Qt::WA_TranslucentBackground);
    setForegroundRole(QPalette::WindowText);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
}
