#pragma once

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

#include <chrono>
#include <functional>

class GalleryFixture;
class MainWindow;
class QWidget;

// One picture of the gallery: a widget in one state, made from the fixture profile.
struct Shot
{
    // The file name without scale and extension, lower case with dashes: "shield-soft-app".
    QString name;
    // Makes the widget; the gallery owns it from then on.
    std::function<QWidget *(GalleryFixture &fixture)> make;
    // The logical size of the picture; empty for the widget's own size hint.
    QSize size;
    // Runs before the widget is made: puts the profile in the state the shot shows.
    std::function<void(GalleryFixture &fixture)> setUp = {};
    // Runs once the widget is on screen: what a user does before the picture (open a sheet, ...).
    std::function<void(QWidget *widget, GalleryFixture &fixture)> shown = {};
    // Virtual time let pass on screen before the picture, so entrances end and texts are typed out.
    std::chrono::milliseconds settle {1500};
};

// Every shot, in the order the areas add them.
class Gallery
{
public:
    void add(Shot shot) { m_shots.append(std::move(shot)); }
    const QList<Shot> &shots() const { return m_shots; }

    // The gallery of every area.
    static Gallery all();

private:
    QList<Shot> m_shots;
};

// How a piece sits on the backdrop: at its own size in the middle, or as wide as the room allows (a
// row of a page, such as the header).
enum class Placement { centred, fullWidth };

// Puts a piece that is drawn over the window's backdrop onto that backdrop, with room around it, as a
// page shows it. Colours empty: the backdrop's default blobs.
QWidget *onBackdrop(QWidget *content, const QList<QColor> &colors = {}, Placement placement = Placement::centred);
// Lays several pieces out in a row on the backdrop, each at its own size.
QWidget *rowOnBackdrop(const QList<QWidget *> &pieces, const QList<QColor> &colors = {});

// The whole main window at its default size; `shown` acts on it once it is up (picks a section,
// opens a sheet).
// Scrolls the first scroll area inside the sheet on top of the window by that many points, once its
// layouts have run (for states a user sees after scrolling).
void scrollFirstAreaBy(QWidget *window, int distance);

Shot windowShot(const QString &name, std::function<void(MainWindow *main, GalleryFixture &fixture)> shown,
                std::function<void(GalleryFixture &fixture)> setUp = {});
