#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class PlainLabel;
class QHBoxLayout;
class QLabel;
class QWidget;

namespace OnboardingText {

// A wrapped plain-text label of the onboarding pages: lines broken at maxWidth (no limit when 0) and
// aligned as given, never taller than its lines.
PlainLabel *label(const QString &text, const QFont &font, const QColor &color, QWidget *parent,
                  Qt::Alignment alignment = Qt::AlignHCenter, int maxWidth = 0);
// The same label for a rich heading made by mixedText().
QLabel *heading(const QString &richText, const QColor &color, QWidget *parent);
// A symbol of the given side and a one-line text 5 points after it, both in one colour.
QHBoxLayout *symbolLine(const QString &symbol, int side, const QString &text, const QFont &font, const QColor &color,
                        QWidget *parent);

} // namespace OnboardingText
