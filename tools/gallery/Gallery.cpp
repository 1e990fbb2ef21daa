#include "Gallery.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

#include "TamsoMac/App/TamsoWindowGroup.h"
#include "TamsoMac/Components/Sheet.h"
#include "TamsoMac/Components/SheetHost.h"
#include "TamsoMac/Components/TamsoAnimatedBackground.h"
#include "TamsoMac/Views/Shell/MainWindow.h"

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

void scrollFirstAreaBy(QWidget *window, int distance)
{
    QCoreApplication::sendPostedEvents();
    const SheetHost *host = window->findChild<SheetHost *>();
    Sheet *sheet = host ? host->currentSheet() : nullptr;
    QScrollArea *scroll = sheet ? sheet->findChild<QScrollArea *>() : nullptr;
    if (scroll)
        scroll->verticalScrollBar()->setValue(distance);
}

Shot windowShot(const QString &name, std::function<void(MainWindow *, GalleryFixture &)> shown,
                std::function<void(GalleryFixture &)> setUp)
{
    return Shot {.name = name,
                 .make = [](GalleryFixture &) { return new TamsoWindowGroup({}); },
                 .size = TamsoWindowGroup::defaultSize,
                 .setUp = std::move(setUp),
                 .shown =
                     [shown = std::move(shown)](QWidget *widget, GalleryFixture &fixture) {
                         auto *group = qobject_cast<TamsoWindowGroup *>(widget);
                         if (auto *main = group ? qobject_cast<MainWindow *>(group->content()) : nullptr)
                             shown(main, fixture);
                     }};
}
