#include "TamsoMac/Views/Social/SocialPageParts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "TamsoMac/Components/ActivitySpinner.h"
#include "TamsoMac/Components/GlassPainting.h"
#include "TamsoMac/Components/MacAuraAvatarRing.h"
#include "TamsoMac/Components/PlainLabel.h"
#include "TamsoMac/Components/RoundedPanel.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Components/SymbolView.h"
#include "TamsoMac/Helpers/AppFonts.h"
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

Sheet *presentInviteSheet(QWidget *page)
{
    auto *sheet = new Sheet(new MacShareSheetView(), MacShareSheetView::sheetSize);
    sheet->setShowsCloseButton(false);
    SheetHost::of(page)->present(sheet);
    return sheet;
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
