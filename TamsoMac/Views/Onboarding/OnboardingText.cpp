#include "TamsoMac/Views/Onboarding/OnboardingText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>

#include <algorithm>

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
    if (maxWidth > 0) {
        // As wide as its longest paragraph up to the limit, so a centred text stays centred and a long
        // one wraps at the limit.
        const QFontMetrics metrics(font);
        int natural = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            natural = std::max(natural, metrics.horizontalAdvance(line) + 1);
        label->setFixedWidth(std::min(natural, maxWidth));
        // A layout that centres an item asks it for its height without its width; the wrapped height
        // is known here.
        label->setMinimumHeight(label->heightForWidth(label->width()));
    }
    // Never taller than its lines: the room left over goes to the page's flexible spaces.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setColor(label, color);
    return label;
}

QLabel *heading(const QString &richText, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setText(richText);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setColor(label, color);
    return label;
}

} // namespace OnboardingText
