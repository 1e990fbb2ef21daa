#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include "TamsoMac/Helpers/MixedText.h"

class PlainLabel;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QWidget;

// Small pieces that the cards of the focus-mode sheet share.
namespace FocusSheetPieces {

// A section label above a row of chips: the text in capitals, small and widely spaced.
QWidget *pickerLabel(const QString &text);
// A paragraph in one font and colour that wraps over as many lines as it needs.
PlainLabel *paragraph(const QString &text, const QString &fontName, qreal size, qreal opacity);
// A row of chips 8 points apart, all of the same width.
QHBoxLayout *chipRow(const QList<QWidget *> &chips);
// Wraps a layout in a widget without a background of its own.
QWidget *wrap(QBoxLayout *layout);
// A heading whose runs keep their own fonts ("tamso" in the italic, " mode" upright), in one colour.
QLabel *mixedLabel(const QList<TextRun> &runs, const QColor &color, Qt::Alignment alignment);

} // namespace FocusSheetPieces
