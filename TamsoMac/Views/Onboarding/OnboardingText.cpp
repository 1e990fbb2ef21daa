#include "TamsoMac/Views/Onboarding/OnboardingText.h"

#include <QLabel>
#include <QPalette>

namespace OnboardingText {

void setColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QLabel *label(const QString &text, const QFont &font, const QColor &color, QWidget *parent, Qt::Alignment alignment,
              int maxWidth)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setWordWrap(true);
    if (maxWidth > 0)
        label->setMaximumWidth(maxWidth);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setColor(label, color);
    return label;
}

QLabel *heading(const QString &richText, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setText(richText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setColor(label, color);
    return label;
}

} // namespace OnboardingText
