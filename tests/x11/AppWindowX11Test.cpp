// The real application on the test display (openbox manages it, trayer is the tray): its window, its
// tray icon and what it draws. Waits for real, bounded to a few seconds.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QThread>

#include <functional>
#include <optional>
#include <xcb/xcb.h>

#include "TestEnvironment.h"
#include "platform/linux/DesktopEntry.h"
#include "platform/linux/XcbConnection.h"

using namespace std::chrono_literals;

namespace {

const QString kBinary = QStringLiteral(TAMSO_BINARY_DIR "/tamso");

bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(50);
    }
    return true;
}

QList<xcb_window_t> children(xcb_connection_t *c, xcb_window_t window)
{
    QList<xcb_window_t> result;
    xcb_query_tree_reply_t *reply = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
    if (!reply)
        return result;
    const xcb_window_t *list = xcb_query_tree_children(reply);
    for (int i = 0; i < xcb_query_tree_children_length(reply); ++i)
        result.append(list[i]);
    free(reply);
    return result;
}

} // namespace

class AppWindowX11Test : public TamsoTest
{
protected:
    void SetUp() override
    {
        TamsoTest::SetUp();
        ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "the x11 tests need the display that scripts/test.sh starts";
        m_x = std::make_unique<XcbConnection>();
        ASSERT_TRUE(m_x->isConnected());
    }
    void TearDown() override
    {
        if (m_app.state() != QProcess::NotRunning) {
            m_app.kill();
            m_app.waitForFinished(3000);
        }
        m_x.reset();
        TamsoTest::TearDown();
    }

    QList<uint32_t> pidOf(xcb_window_t window) { return m_x->property32(window, m_x->atom("_NET_WM_PID")); }

    // The application's top-level window as the window manager lists it, with the title "tamso".
    xcb_window_t appWindow()
    {
        for (uint32_t window : m_x->property32(m_x->root(), m_x->atom("_NET_CLIENT_LIST"))) {
            const auto name = m_x->property(window, m_x->atom("_NET_WM_NAME"));
            if (name && name->data == "tamso" && pidOf(window).value(0) == uint32_t(m_app.processId()))
                return window;
        }
        return XCB_WINDOW_NONE;
    }

    // A window of the application that a tray has taken in and shows: an embedded window (it carries
    // the XEmbed information) that is viewable, so its parent is a tray's socket on screen.
    bool hasTrayIcon()
    {
        xcb_connection_t *c = m_x->connection();
        const xcb_atom_t xembedInfo = m_x->atom("_XEMBED_INFO");
        QList<xcb_window_t> pending = children(c, m_x->root());
        while (!pending.isEmpty()) {
            const xcb_window_t window = pending.takeFirst();
            pending.append(children(c, window));
            if (pidOf(window).value(0) != uint32_t(m_app.processId()) || !m_x->property(window, xembedInfo))
                continue;
            xcb_get_window_attributes_reply_t *attributes
                = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attributes);
            xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
            const bool embedded = tree && tree->parent != m_x->root();
            free(tree);
            if (viewable && embedded)
                return true;
        }
        return false;
    }

    QRect geometryOf(xcb_window_t window)
    {
        xcb_connection_t *c = m_x->connection();
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
        if (!geometry)
            return {};
        xcb_translate_coordinates_reply_t *origin
            = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, m_x->root(), 0, 0), nullptr);
        const QRect rect(origin ? origin->dst_x : 0, origin ? origin->dst_y : 0, geometry->width, geometry->height);
        free(origin);
        free(geometry);
        return rect;
    }

    std::unique_ptr<XcbConnection> m_x;
    QProcess m_app;
};

TEST_F(AppWindowX11Test, WindowTrayAndAPictureOnTheRealDisplay)
{
    m_app.setProgram(kBinary);
    m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_app.start();
    ASSERT_TRUE(m_app.waitForStarted(5000));

    xcb_window_t window = XCB_WINDOW_NONE;
    ASSERT_TRUE(waitUntil([&] { return (window = appWindow()) != XCB_WINDOW_NONE; }, 15s)) << "no window";
    QRect geometry;
    EXPECT_TRUE(waitUntil([&] { return (geometry = geometryOf(window)).size() == QSize(960, 640); }, 15s))
        << "window size " << geometry.width() << "x" << geometry.height();
    EXPECT_TRUE(waitUntil([&] { return hasTrayIcon(); }, 15s)) << "no tray icon";

    // The installed desktop entry finds its windows by their class.
    QFile entryFile(QStringLiteral(TAMSO_SOURCE_DIR "/packaging/com.tamso.mac.desktop.in"));
    ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
    const std::optional<DesktopEntry> entry
        = DesktopEntry::parse(QStringLiteral("com.tamso.mac"), entryFile.fileName(), entryFile.readAll());
    ASSERT_TRUE(entry.has_value());
    const auto wmClass = m_x->property(window, XCB_ATOM_WM_CLASS);
    ASSERT_TRUE(wmClass.has_value());
    // Instance and class, each ended by a zero byte.
    const QList<QByteArray> instanceAndClass = wmClass->data.split('\0');
    ASSERT_GE(instanceAndClass.size(), 2);
    EXPECT_FALSE(entry->startupWmClass().isEmpty());
    EXPECT_EQ(QString::fromUtf8(instanceAndClass.at(1)), entry->startupWmClass());

    // The window has drawn itself: the picture of its area holds more than one colour.
    QImage picture;
    const bool drawn = waitUntil(
        [&] {
            picture = QGuiApplication::primaryScreen()
                          ->grabWindow(0, geometry.x(), geometry.y(), geometry.width(), geometry.height())
                          .toImage();
            if (picture.isNull())
                return false;
            QSet<QRgb> colours;
            for (int y = 0; y < picture.height() && colours.size() < 8; y += 16) {
                for (int x = 0; x < picture.width() && colours.size() < 8; x += 16)
                    colours.insert(picture.pixel(x, y));
            }
            return colours.size() >= 8;
        },
        5s);
    EXPECT_TRUE(drawn) << "the window's picture is blank";

    // A termination signal ends it in order.
    m_app.terminate();
    ASSERT_TRUE(m_app.waitForFinished(5000));
    EXPECT_EQ(m_app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_app.exitCode(), 0);
}
