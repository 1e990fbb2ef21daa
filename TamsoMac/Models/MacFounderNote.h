#pragma once

#include <QList>
#include <QString>

// One piece of a paragraph of the founder note; a strong piece is set in the semibold face.
struct MacFounderNoteRun
{
    QString text;
    bool strong = false;

    bool operator==(const MacFounderNoteRun &other) const = default;
};

using MacFounderNoteParagraph = QList<MacFounderNoteRun>;

// The note that closes the introduction, composed from the quiz's answers. Its texts are shown as they
// stand: the composer has already chosen the language.
struct MacFounderNote
{
    // "founder_photo_dry" or "founder_photo_family", a PNG of the bundle's Images folder.
    QString photoName;
    QString heading;
    // Always three: the app the user fights, a mirror of the reason, privacy.
    QList<MacFounderNoteParagraph> paragraphs;
    QString signature;
    QString ctaTitle;

    bool operator==(const MacFounderNote &other) const = default;
};

// A paragraph's text without its emphasis.
QString plainText(const MacFounderNoteParagraph &paragraph);
