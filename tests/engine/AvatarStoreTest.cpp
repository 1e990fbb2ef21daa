#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include "TestEnvironment.h"
#include "platform/SharedInstances.h"
#include "platform/UserDefaults.h"
#include "TamsoMac/Core/MacAvatarStore.h"
#include "TamsoMac/Helpers/Bundle.h"

namespace {

const QString kPresetKey = QStringLiteral("TamsoMac_AvatarPreset");

// A sheet whose four cells are flat colours (in frame order), so a cut shows where it came from.
QImage quadrantSheet(const QList<QColor> &cells, int width = 64, int height = 64)
{
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(Qt::magenta);
    QPainter p(&sheet);
    const int w = width / 2;
    const int h = height / 2;
    for (int i = 0; i < 4; ++i)
        p.fillRect((i % 2) * w, (i / 2) * h, w, h, cells[i]);
    return sheet;
}

QList<QColor> shadesOf(int hue)
{
    QList<QColor> colors;
    for (int value : {250, 200, 150, 100})
        colors.append(QColor::fromHsv(hue, 255, value).toRgb());
    return colors;
}

bool isFilledWith(const QImage &image, const QColor &color)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).rgba() != color.rgba())
                return false;
        }
    }
    return !image.isNull();
}

} // namespace

class AvatarStoreTest : public TamsoTest
{
protected:
    // A bundle of our own in the temporary folder, in place of the shipped one.
    QString useTestBundle()
    {
        const QString root = tempPath() + QStringLiteral("/bundle");
        QDir().mkpath(root + QStringLiteral("/AvatarPresets"));
        Bundle::setOverrideForTesting(root);
        return root + QStringLiteral("/AvatarPresets/");
    }
};

TEST_F(AvatarStoreTest, EveryShippedPresetCutsIntoFourDrawnCells)
{
    MacAvatarStore *store = MacAvatarStore::shared();
    const QStringList ids = store->presetIds();
    ASSERT_GE(ids.size(), 6);
    QStringList sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(ids, sorted);

    for (const QString &id : ids) {
        SCOPED_TRACE(id.toStdString());
        store->setSelectedPresetId(id);
        QList<QImage> cells;
        for (MacAvatarFrame frame : allMacAvatarFrames()) {
            SCOPED_TRACE(rawValue(frame));
            const QImage cell = store->image(frame);
            ASSERT_FALSE(cell.isNull());
            EXPECT_GE(cell.width(), 256);
            EXPECT_EQ(cell.width(), cell.height());
            // A transparent background with a character on it.
            EXPECT_EQ(cell.pixelColor(0, 0).alpha(), 0);
            EXPECT_EQ(cell.pixelColor(cell.width() - 1, 0).alpha(), 0);
            qsizetype drawn = 0;
            for (int y = 0; y < cell.height(); y += 4) {
                for (int x = 0; x < cell.width(); x += 4)
                    drawn += cell.pixelColor(x, y).alpha() == 255 ? 1 : 0;
            }
            EXPECT_GT(drawn, cell.width() * cell.height() / 16 / 5) << "at least a fifth of the cell is drawn";
            for (const QImage &other : cells)
                EXPECT_NE(cell, other) << "every expression differs from the others";
            cells.append(cell);
        }
        EXPECT_EQ(store->thumbnail(id), cells.first());
    }

    const QImage placeholder = Bundle::tamso().image(QStringLiteral("avatar_placeholder"));
    ASSERT_FALSE(placeholder.isNull());
    EXPECT_TRUE(placeholder.hasAlphaChannel());
    EXPECT_EQ(placeholder.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(placeholder.pixelColor(placeholder.width() / 2, placeholder.height() / 2).alpha(), 255);
}

TEST_F(AvatarStoreTest, CellsOfAnOddSheetLeaveTheLastColumnAndRowUnused)
{
    const QString folder = useTestBundle();
    const QList<QColor> colors = shadesOf(30);
    // 201 x 101: cells of 100 x 50; column 200 and row 100 stay magenta and must never show.
    ASSERT_TRUE(quadrantSheet(colors, 201, 101).save(folder + QStringLiteral("odd.png")));
    MacAvatarStore *store = MacAvatarStore::shared();
    store->setSelectedPresetId(QStringLiteral("odd"));

    struct Case
    {
        const char *name;
        MacAvatarFrame frame;
        int color;
    };
    const Case cases[] = {
        {"bigJoy is the top left cell", MacAvatarFrame::bigJoy, 0},
        {"mildHappy is the top right cell", MacAvatarFrame::mildHappy, 1},
        {"mildSad is the bottom left cell", MacAvatarFrame::mildSad, 2},
        {"deepSad is the bottom right cell", MacAvatarFrame::deepSad, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage cell = store->image(c.frame);
        EXPECT_EQ(cell.size(), QSize(100, 50));
        EXPECT_EQ(cell.devicePixelRatio(), 1.0);
        EXPECT_TRUE(isFilledWith(cell, colors[c.color]));
    }
    EXPECT_EQ(macAvatarFrameFromRawValue(4), std::nullopt);
    EXPECT_EQ(macAvatarFrameFromRawValue(-1), std::nullopt);
    EXPECT_EQ(macAvatarFrameFromRawValue(2), MacAvatarFrame::mildSad);
}

TEST_F(AvatarStoreTest, OnlyLowerCasePngFilesArePresets)
{
    const QString folder = useTestBundle();
    const QImage sheet = quadrantSheet(shadesOf(120));
    for (const char *name : {"b.png", "a.png", "C.PNG", "d.Png", "e.png.txt", ".png", "notes.txt"})
        ASSERT_TRUE(sheet.save(folder + QLatin1String(name), "png")) << name;
    QDir(folder).mkpath(QStringLiteral("sub"));
    ASSERT_TRUE(sheet.save(folder + QStringLiteral("sub/hidden.png")));

    EXPECT_EQ(MacAvatarStore::shared()->presetIds(), (QStringList {QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(AvatarStoreTest, AStoredIdWithoutASheetIsAChoiceThatShowsNothing)
{
    const QString folder = useTestBundle();
    const QImage sheet = quadrantSheet(shadesOf(200));
    ASSERT_TRUE(sheet.save(folder + QStringLiteral("a.png")));
    QDir(folder).mkpath(QStringLiteral("sub"));
    ASSERT_TRUE(sheet.save(folder + QStringLiteral("sub/hidden.png")));
    ASSERT_TRUE(sheet.save(folder + QStringLiteral("../outside.png")));

    struct Case
    {
        const char *name;
        const char *stored;
    };
    // None of these is a listed preset, so none of them may become a path, even where a file exists.
    const Case cases[] = {
        {"a preset that is gone", "gone"},
        {"a name reaching into a subfolder", "sub/hidden"},
        {"a name climbing out of the folder", "../outside"},
        {"an absolute path", "/etc/passwd"},
        {"an empty text", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserDefaults::standard()->set(kPresetKey, QString::fromLatin1(c.stored));
        resetSharedInstancesForTesting();
        MacAvatarStore *store = MacAvatarStore::shared();
        EXPECT_EQ(store->selectedPresetId(), QString::fromLatin1(c.stored)) << "still counts as a choice";
        for (MacAvatarFrame frame : allMacAvatarFrames())
            EXPECT_TRUE(store->image(frame).isNull());
        EXPECT_TRUE(store->thumbnail(QString::fromLatin1(c.stored)).isNull());
        EXPECT_EQ(UserDefaults::standard()->string(kPresetKey), QString::fromLatin1(c.stored)) << "kept as stored";
    }
}

TEST_F(AvatarStoreTest, SelectingAPresetStoresItAndReadsTheNewSheet)
{
    const QString folder = useTestBundle();
    const QList<QColor> first = shadesOf(0);
    const QList<QColor> second = shadesOf(240);
    ASSERT_TRUE(quadrantSheet(first).save(folder + QStringLiteral("a.png")));
    ASSERT_TRUE(quadrantSheet(second).save(folder + QStringLiteral("b.png")));
    MacAvatarStore *store = MacAvatarStore::shared();
    QSignalSpy changed(store, &MacAvatarStore::selectedPresetIdChanged);

    for (MacAvatarFrame frame : allMacAvatarFrames())
        EXPECT_TRUE(store->image(frame).isNull()) << "nothing chosen, nothing linked";

    store->setSelectedPresetId(QStringLiteral("a"));
    EXPECT_EQ(UserDefaults::standard()->string(kPresetKey), QStringLiteral("a"));
    EXPECT_TRUE(isFilledWith(store->image(MacAvatarFrame::deepSad), first[3]));

    // The cut cells are kept: the sheet is not read again while the choice stands.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("a.png")));
    EXPECT_TRUE(isFilledWith(store->image(MacAvatarFrame::deepSad), first[3]));
    EXPECT_TRUE(store->image(MacAvatarFrame::mildHappy).isNull()) << "an uncut cell needs the sheet";

    // Whoever hears of a new choice already gets the new sheet's cells.
    QImage seenOnChange;
    QObject::connect(store, &MacAvatarStore::selectedPresetIdChanged, store,
                     [&] { seenOnChange = store->image(MacAvatarFrame::deepSad); });
    store->setSelectedPresetId(QStringLiteral("b"));
    EXPECT_TRUE(isFilledWith(seenOnChange, second[3]));
    EXPECT_EQ(UserDefaults::standard()->string(kPresetKey), QStringLiteral("b"));

    // A failed read is not remembered: once the sheet is back, it shows.
    store->setSelectedPresetId(QStringLiteral("a"));
    EXPECT_TRUE(store->image(MacAvatarFrame::bigJoy).isNull());
    EXPECT_TRUE(store->thumbnail(QStringLiteral("a")).isNull());
    ASSERT_TRUE(quadrantSheet(first).save(folder + QStringLiteral("a.png")));
    EXPECT_TRUE(isFilledWith(store->image(MacAvatarFrame::bigJoy), first[0]));
    EXPECT_TRUE(isFilledWith(store->thumbnail(QStringLiteral("a")), first[0]));

    store->setSelectedPresetId(std::nullopt);
    EXPECT_FALSE(UserDefaults::standard()->contains(kPresetKey));
    EXPECT_TRUE(store->image(MacAvatarFrame::bigJoy).isNull());
    EXPECT_EQ(changed.count(), 4);

    // A new process starts from the stored choice.
    store->setSelectedPresetId(QStringLiteral("b"));
    resetSharedInstancesForTesting();
    EXPECT_EQ(MacAvatarStore::shared()->selectedPresetId(), QStringLiteral("b"));
}

TEST_F(AvatarStoreTest, LinkedFramesWinOverThePreset)
{
    const QString folder = useTestBundle();
    const QList<QColor> preset = shadesOf(90);
    ASSERT_TRUE(quadrantSheet(preset).save(folder + QStringLiteral("a.png")));
    MacAvatarStore *store = MacAvatarStore::shared();
    QSignalSpy changed(store, &MacAvatarStore::linkedFramesChanged);

    QImage phone(12, 12, QImage::Format_ARGB32);
    phone.fill(Qt::cyan);
    store->setLinkedFrames({{MacAvatarFrame::bigJoy, phone}});
    EXPECT_TRUE(isFilledWith(store->image(MacAvatarFrame::bigJoy), Qt::cyan)) << "no preset needed";
    EXPECT_TRUE(store->image(MacAvatarFrame::mildSad).isNull());

    store->setSelectedPresetId(QStringLiteral("a"));
    EXPECT_TRUE(isFilledWith(store->image(MacAvatarFrame::bigJoy), Qt::cyan));
    EXPECT_TRUE(isFilledWith(store->image(MacAvatarFrame::mildSad), preset[2])) << "a missing frame falls back";

    store->setLinkedFrames({});
    EXPECT_TRUE(isFilledWith(store->image(MacAvatarFrame::bigJoy), preset[0]));
    EXPECT_EQ(store->selectedPresetId(), QStringLiteral("a")) << "the link never touches the choice";
    EXPECT_EQ(changed.count(), 2);
}
