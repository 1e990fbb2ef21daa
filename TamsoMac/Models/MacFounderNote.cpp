#include "TamsoMac/Models/MacFounderNote.h"

QString plainText(const MacFounderNoteParagraph &paragraph)
{
    QString text;
    for (const MacFounderNoteRun &run : paragraph)
        text += run.text;
    return text;
}
