#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace OnboardingText {

// A plain-text label of the onboarding pages: one font and colour, lines broken at maxWidth (no
// limit when 0) and aligned as given. Texts are never read as markup.
QLabel *label(const QString &text, const QFont &font, const QColor &color, QWidget *parent,
              Qt::Alignment alignment = Qt::AlignHCenter, int maxWidth = 0);
// The same label for a rich heading made by mixedText().
QLabel *heading(const QString &richText, const QColor &color, QWidget *parent);
void setColor(QLabel *label, const QColor &color);

} // namespace OnboardingText
