#include "TamsoMac/Views/Focus/FocusSheetPieces.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Helpers/AppFonts.h"

QWidget *FocusSheetPieces::pickerLabel(const QString &text)
{
    QFont font = appFont(QStringLiteral("Outfit-SemiBold"), 10);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    auto *label = new PlainLabel(text.toUpper(), font, GlassPainting::white(0.4), Qt::AlignLeft | Qt::AlignVCenter);
    label->setContentsMargins(0, 4, 0, 0);
    return label;
}

PlainLabel *FocusSheetPieces::paragraph(const QString &text, const QString &fontName, qreal size, qreal opacity)
{
    auto *label = new PlainLabel(text, appFont(fontName, size), GlassPainting::white(opacity),
                                 Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}

QHBoxLayout *FocusSheetPieces::chipRow(const QList<QWidget *> &chips)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (QWidget *chip : chips) {
        // Every chip takes the same share, whatever its text asks for.
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        policy.setHorizontalStretch(1);
        chip->setSizePolicy(policy);
        row->addWidget(chip, 1);
    }
    return row;
}

QWidget *FocusSheetPieces::wrap(QBoxLayout *layout)
{
    auto *widget = new QWidget;
    widget->setAttribute(Qt::WA_TranslucentBackground);
    widget->setLayout(layout);
    return widget;
}

QLabel *FocusSheetPieces::mixedLabel(const QList<TextRun> &runs, const QColor &color, Qt::Alignment alignment)
{
    auto *label = new QLabel;
    // Each run is escaped by mixedText; only its font markup is rich.
    label->setTextFormat(Qt::RichText);
    label->setText(mixedText(runs));
    label->setAlignment(alignment);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}
