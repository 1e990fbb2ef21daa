#include "TamsoMac/Views/Social/SocialPageParts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "TamsoMac/Components/ActivitySpinner.h"
#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/MacAuraAvatarRing.h"
#include "TamsoMac/Components/MixedTextLabel.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/RoundedPanel.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Helpers/AppFonts.h"
#include "TamsoMac/Helpers/Bundle.h"
#include "TamsoMac/Views/Social/MacShareSheetView.h"

using GlassPainting::white;

namespace SocialPageParts {

QWidget *phoneHint(const QString &text, int symbolSide, qreal textSize, bool framed)
{
    QWidget *hint = framed ? new RoundedPanel(14, white(0.05), white(0.1)) : new QWidget();
    hint->setObjectName(QStringLiteral("phoneHint"));
    hint->setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(hint);
    row->setContentsMargins(framed ? QMargins(16, 12, 16, 12) : QMargins(0, 4, 0, 0));
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(new SymbolView(QStringLiteral("iphone"), symbolSide, white(0.5)), 0, Qt::AlignVCenter);
    auto *label = new PlainLabel(text, appFont(QStringLiteral("Outfit-Medium"), textSize), white(0.5),
                                 Qt::AlignLeft | Qt::AlignVCenter);
    label->setObjectName(QStringLiteral("phoneHintText"));
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return hint;
}

QWidget *emptyState(const QString &symbol, const QString &title, const std::optional<QString> &subtitle)
{
    auto *state = new QWidget();
    state->setObjectName(QStringLiteral("emptyState"));
    auto *column = new QVBoxLayout(state);
    column->setContentsMargins(0, 48, 0, 48);
    column->setSpacing(10);
    auto *icon = new SymbolView(symbol, 34, white(0.3));
    icon->setObjectName(QStringLiteral("emptySymbol"));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *titleLabel = new PlainLabel(title, appFont(QStringLiteral("Outfit-SemiBold"), 15), white(0.7));
    titleLabel->setObjectName(QStringLiteral("emptyTitle"));
    column->addWidget(titleLabel);
    if (subtitle) {
        auto *line = new PlainLabel(*subtitle, appFont(QStringLiteral("Outfit-Regular"), 12), white(0.45));
        line->setCentredParagraph();
        column->addWidget(line);
    }
    return state;
}

QColor auraAccent(qint64 streak)
{
    return MacAuraAvatarRing::auraColor(streak);
}

QWidget *pageColumn(QVBoxLayout **layout)
{
    auto *column = new QWidget();
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(28, 28, 28, 24);
    columnLayout->setSpacing(18);
    *layout = columnLayout;
    return column;
}

QLabel *pageTitle(const QString &key)
{
    auto *title = new MixedTextLabel({TextRun {appFont(QStringLiteral("InstrumentSerif-Regular"), 30), tamsoText(key)}},
                                     Qt::white);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    return title;
}

void setInviteSheetShown(QWidget *page, QPointer<Sheet> &sheet, bool show)
{
    if (show == !sheet.isNull())
        return;
    if (!show) {
        sheet->dismiss();
        return;
    }
    auto *invite = new Sheet(new MacShareSheetView(), MacShareSheetView::sheetSize);
    invite->setShowsCloseButton(false);
    sheet = invite;
    // A QPointer clears itself only once the sheet is deleted, a turn after it closed.
    QObject::connect(invite, &Sheet::dismissed, page, [&sheet, invite] {
        if (sheet == invite)
            sheet = nullptr;
    });
    SheetHost::of(page)->present(invite);
}

SocialAvatarView::Face rankingFace(const QImage &image)
{
    SocialAvatarView::Face face;
    face.image = image;
    face.zoom = 1.15;
    face.drop = 3;
    face.symbol = QStringLiteral("person.fill");
    face.symbolSide = 18;
    face.symbolColor = white(0.5);
    face.plate = white(0.1);
    return face;
}

QWidget *loadingState(bool padded)
{
    auto *holder = new QWidget();
    holder->setObjectName(QStringLiteral("loadingState"));
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, padded ? 60 : 0, 0, 0);
    layout->addWidget(new ActivitySpinner(ActivitySpinner::Size::large, Qt::white), 0, Qt::AlignHCenter);
    return holder;
}

} // namespace SocialPageParts
