#pragma once

#include <QFont>
#include <QList>
#include <QString>

// One run of a heading set in several fonts: "tracked " in the serif, the next word in its italic.
struct TextRun
{
    QFont font;
    QString text;
};

// The runs joined in order as one rich text for a label (Qt::RichText), each run carrying its own font
// and nothing else. The texts are shown as written: markup in them is escaped, spaces and line breaks
// kept. No separator is added between runs. No runs, an empty text.
QString mixedText(const QList<TextRun> &runs);
