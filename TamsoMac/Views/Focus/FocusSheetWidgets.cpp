#include "TamsoMac/Views/Focus/FocusSheetWidgets.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Views/Focus/FocusChipButton.h"
#include "TamsoMac/Views/Focus/MacCustomValueButton.h"

QWidget *FocusSheetWidgets::pickerLabel(const QString &text)
{
    QFont font = appFont(QStringLiteral("Outfit-SemiBold"), 10);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    auto *label = new PlainLabel(text.toUpper(), font, GlassPainting::white(0.4), Qt::AlignLeft | Qt::AlignVCenter);
    label->setContentsMargins(0, 4, 0, 0);
    return label;
}

PlainLabel *FocusSheetWidgets::paragraph(const QString &text, const QString &fontName, qreal size, qreal opacity)
{
    auto *label = new PlainLabel(text, appFont(fontName, size), GlassPainting::white(opacity),
                                 Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}

QHBoxLayout *FocusSheetWidgets::chipRow(const QList<QWidget *> &chips)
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

QList<FocusChipButton *> FocusSheetWidgets::amountChips(const QList<qint64> &amounts, QObject *context,
                                                        const std::function<void(qint64)> &pick)
{
    QList<FocusChipButton *> chips;
    for (const qint64 amount : amounts) {
        auto *chip = new FocusChipButton(amount);
        QObject::connect(chip, &QAbstractButton::clicked, context, [chip, pick] {
            if (!chip->isDimmed())
                pick(*chip->amount());
        });
        chips.append(chip);
    }
    return chips;
}

QList<FocusChipButton *> FocusSheetWidgets::valueChips(const QList<std::pair<QString, qint64>> &options,
                                                       QObject *context, const std::function<void(qint64)> &pick)
{
    QList<FocusChipButton *> chips;
    for (const auto &[text, value] : options) {
        auto *chip = new FocusChipButton(text);
        QObject::connect(chip, &QAbstractButton::clicked, context, [value, pick] { pick(value); });
        chips.append(chip);
    }
    return chips;
}

void FocusSheetWidgets::showChoice(const QList<FocusChipButton *> &chips, const QList<qint64> &presets,
                                   const TamsoModeWindowModel::Choice &choice, MacCustomValueButton *custom,
                                   const QColor &auraColor, bool modeActive, std::optional<qint64> affordable)
{
    for (qsizetype i = 0; i < chips.size() && i < presets.size(); ++i) {
        FocusChipButton *chip = chips[i];
        const qint64 preset = presets[i];
        if (chip->kind() == FocusChipButton::Kind::amount)
            chip->setAmount(preset);
        chip->setSelected(!choice.isCustom && choice.value == preset);
        chip->setModeActive(modeActive);
        chip->setDimmed(affordable && preset > *affordable);
        chip->setAuraColor(auraColor);
    }
    custom->setValue(choice.custom);
    custom->setActive(choice.isCustom);
    custom->setAuraColor(auraColor);
    custom->setModeActive(modeActive);
}

QScrollArea *FocusSheetWidgets::sheetScrollArea(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAttribute(Qt::WA_TranslucentBackground);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAttribute(Qt::WA_TranslucentBackground);
    scroll->setWidget(content);
    // The scroll area gives its content a background of its own; the sheet's backdrop must show.
    content->setAutoFillBackground(false);
    return scroll;
}

QWidget *FocusSheetWidgets::wrap(QBoxLayout *layout)
{
    auto *widget = new QWidget;
    widget->setAttribute(Qt::WA_TranslucentBackground);
    widget->setLayout(layout);
    return widget;
}

QLabel *FocusSheetWidgets::mixedLabel(const QList<TextRun> &runs, const QColor &color, Qt::Alignment alignment)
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
