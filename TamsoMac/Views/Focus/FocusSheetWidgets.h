#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

#include "TamsoMac/Helpers/MixedText.h"
#include "TamsoMac/Views/Focus/TamsoModeWindowModel.h"

class FocusChipButton;
class MacCustomValueButton;
class PlainLabel;
class QObject;
class QScrollArea;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QWidget;

// Small pieces that the cards of the focus-mode sheet share.
namespace FocusSheetWidgets {

// A section label above a row of chips: the text in capitals, small and widely spaced.
QWidget *pickerLabel(const QString &text);
// A paragraph in one font and colour that wraps over as many lines as it needs.
PlainLabel *paragraph(const QString &text, const QString &fontName, qreal size, qreal opacity);
// A row of chips 8 points apart, all of the same width.
QHBoxLayout *chipRow(const QList<QWidget *> &chips);
// Preset chips of token amounts; a click on one that is not dimmed hands its amount to pick.
QList<FocusChipButton *> amountChips(const QList<qint64> &amounts, QObject *context,
                                     const std::function<void(qint64)> &pick);
// Preset chips showing a text for a value; a click hands the value to pick.
QList<FocusChipButton *> valueChips(const QList<std::pair<QString, qint64>> &options, QObject *context,
                                    const std::function<void(qint64)> &pick);
// Shows a row's choice: the chip of the chosen preset selected (none while the custom editor is the
// choice), amount chips showing the presets of the moment and faded above what the balance affords,
// and the editor with its own value.
void showChoice(const QList<FocusChipButton *> &chips, const QList<qint64> &presets,
                const TamsoModeWindowModel::Choice &choice, MacCustomValueButton *custom, const QColor &auraColor,
                bool modeActive, std::optional<qint64> affordable = std::nullopt);
// The scroll area of a sheet: no frame, no scroll bars, and no background of its own, so the sheet's
// backdrop shows behind the content.
QScrollArea *sheetScrollArea(QWidget *content);
// Wraps a layout in a widget without a background of its own.
QWidget *wrap(QBoxLayout *layout);
// A heading whose runs keep their own fonts ("tamso" in the italic, " mode" upright), in one colour.
QLabel *mixedLabel(const QList<TextRun> &runs, const QColor &color, Qt::Alignment alignment);

} // namespace FocusSheetWidgets
