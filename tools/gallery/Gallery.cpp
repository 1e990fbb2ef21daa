#include "Gallery.h"

#include <QHBoxLayout>

#include "TamsoMac/Components/TamsoAnimatedBackground.h"

#define GALLERY_AREA(area) void add##area##Shots(Gallery &gallery);
#include "GalleryAreas.def"
#undef GALLERY_AREA

Gallery Gallery::all()
{
    Gallery gallery;
#define GALLERY_AREA(area) add##area##Shots(gallery);
#include "GalleryAreas.def"
#undef GALLERY_AREA
    return gallery;
}

namespace {
constexpr int kRoom = 24;
}

QWidget *onBackdrop(QWidget *content, const QList<QColor> &colors, Placement placement)
{
    if (placement == Placement::centred)
        return rowOnBackdrop({content}, colors);
    auto *backdrop = new TamsoAnimatedBackground(colors);
    auto *layout = new QHBoxLayout(backdrop);
    layout->setContentsMargins(kRoom, kRoom, kRoom, kRoom);
    layout->addWidget(content);
    return backdrop;
}

QWidget *rowOnBackdrop(const QList<QWidget *> &pieces, const QList<QColor> &colors)
{
    auto *backdrop = new TamsoAnimatedBackground(colors);
    auto *layout = new QHBoxLayout(backdrop);
    layout->setContentsMargins(kRoom, kRoom, kRoom, kRoom);
    layout->setSpacing(kRoom);
    layout->addStretch();
    for (QWidget *piece : pieces)
        layout->addWidget(piece, 0, Qt::AlignCenter);
    layout->addStretch();
    return backdrop;
}
