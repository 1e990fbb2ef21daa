#include "TamsoMac/Views/Onboarding/OnboardingText.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>

#include <algorithm>

#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/SymbolView.h"

namespace OnboardingText {

PlainLabel *label(const QString &text, const QFont &font, const QColor &color, QWidget *parent, Qt::Alignment alignment,
                  int maxWidth)
{
    auto *label = new PlainLabel(text, font, color, alignment | Qt::AlignTop, parent);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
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
    return label;
}

QLabel *heading(const QString &richText, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setText(richText);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QHBoxLayout *symbolLine(const QString &symbol, int side, const QString &text, const QFont &font, const QColor &color,
                        QWidget *parent)
{
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(5);
    line->addWidget(new SymbolView(symbol, side, color, parent), 0, Qt::AlignVCenter);
    auto *label = new PlainLabel(text, font, color, Qt::AlignLeft | Qt::AlignVCenter, parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(label, 0, Qt::AlignVCenter);
    return line;
}

} // namespace OnboardingText
