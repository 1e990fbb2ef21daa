// A test window for the X11 tests. Options:
//   --class NAME --instance NAME   WM_CLASS (class and instance names)
//   --title TEXT                   the window title (_NET_WM_NAME, UTF-8)
//   --legacy-title                 titles go to WM_NAME only, as Latin-1, and _NET_WM_NAME is removed
//   --gtk-app-id ID                _GTK_APPLICATION_ID
//   --fullscreen                   show full screen
//   --ignore-close                 refuse close requests
//   --second-class NAME            a second window, of that WM_CLASS class, as one program may show
//                                  windows of several applications (an office suite)
//   --child-window                 a child window inside the window, which takes the keys it is given,
//                                  as Java, Tk and Xt programs keep theirs
// Commands on standard input, one a line: "title TEXT", "quit", and with a child window "focus child"
// and "focus window" (the program moves the X input focus there itself).
// Reports on standard output, one a line: "ready <window id>", "key ctrl+w", "key <text>",
// "click <x> <y>", "close", "focused child", "focused window".
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QCommandLineParser>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

#include <xcb/xcb.h>

namespace {

void report(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

class TestWindow final : public QWidget
{
public:
    TestWindow(bool ignoreClose, bool legacyTitle)
        : m_ignoreClose(ignoreClose)
        , m_legacyTitle(legacyTitle)
    {
        m_connection = xcb_connect(nullptr, nullptr);
    }
    ~TestWindow() override { xcb_disconnect(m_connection); }

    void setProperty8(const char *name, const char *type, const QByteArray &value)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, xcb_window_t(winId()), internAtom(m_connection, name),
                            internAtom(m_connection, type), 8, uint32_t(value.size()), value.constData());
        xcb_flush(m_connection);
    }

    // A child window of the program's own, made on its own connection, as an Xt program makes one.
    void addChildWindow()
    {
        m_child = xcb_generate_id(m_connection);
        const uint32_t values[] = {XCB_EVENT_MASK_KEY_PRESS};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_child, xcb_window_t(winId()), 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, values);
        xcb_map_window(m_connection, m_child);
        xcb_flush(m_connection);
        auto *readable = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
        connect(readable, &QSocketNotifier::activated, this, [this] { readChildEvents(); });
        // Events that came in while a reply was awaited wait in the connection's queue, not in the socket.
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { readChildEvents(); });
    }

    void moveFocus(bool toChild)
    {
        if (m_child == XCB_WINDOW_NONE)
            return;
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, toChild ? m_child : xcb_window_t(winId()),
                            XCB_CURRENT_TIME);
        // Said once the server has done it.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        report(toChild ? QStringLiteral("focused child") : QStringLiteral("focused window"));
    }

    void setTitle(const QString &title)
    {
        if (!m_legacyTitle) {
            setWindowTitle(title);
            return;
        }
        xcb_delete_property(m_connection, xcb_window_t(winId()), internAtom(m_connection, "_NET_WM_NAME"));
        setProperty8("WM_NAME", "STRING", title.toLatin1());
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_W && (event->modifiers() & Qt::ControlModifier))
            report(QStringLiteral("key ctrl+w"));
        else if (!event->text().isEmpty())
            report(QStringLiteral("key ") + event->text());
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        const QPoint p = event->globalPosition().toPoint();
        report(QStringLiteral("click %1 %2").arg(p.x()).arg(p.y()));
    }
    void closeEvent(QCloseEvent *event) override
    {
        report(QStringLiteral("close"));
        if (m_ignoreClose)
            event->ignore();
        else
            event->accept();
    }

private:
    void readChildEvents()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_KEY_PRESS)
                reportChildKey(*reinterpret_cast<const xcb_key_press_event_t *>(event));
            std::free(event);
        }
    }

    // Printed as the window prints its keys; letters and the like only, which is what the tests type.
    void reportChildKey(const xcb_key_press_event_t &key)
    {
        xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, key.detail, 1), nullptr);
        if (!mapping)
            return;
        const xcb_keysym_t symbol
            = xcb_get_keyboard_mapping_keysyms_length(mapping) > 0 ? xcb_get_keyboard_mapping_keysyms(mapping)[0] : 0;
        std::free(mapping);
        if (symbol < 0x20 || symbol > 0x7e)
            return;
        const QString text = QString(QChar(char16_t(symbol)));
        report((key.state & XCB_MOD_MASK_CONTROL) ? QStringLiteral("key ctrl+") + text : QStringLiteral("key ") + text);
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_child = XCB_WINDOW_NONE;
    bool m_ignoreClose;
    bool m_legacyTitle;
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption classOption(QStringLiteral("class"), QStringLiteral("WM_CLASS class"),
                                         QStringLiteral("name"));
    const QCommandLineOption instanceOption(QStringLiteral("instance"), QStringLiteral("WM_CLASS instance"),
                                            QStringLiteral("name"));
    const QCommandLineOption titleOption(QStringLiteral("title"), QStringLiteral("title"), QStringLiteral("text"));
    const QCommandLineOption legacyOption(QStringLiteral("legacy-title"), QStringLiteral("WM_NAME only"));
    const QCommandLineOption gtkOption(QStringLiteral("gtk-app-id"), QStringLiteral("_GTK_APPLICATION_ID"),
                                       QStringLiteral("id"));
    const QCommandLineOption fullScreenOption(QStringLiteral("fullscreen"), QStringLiteral("full screen"));
    const QCommandLineOption ignoreCloseOption(QStringLiteral("ignore-close"), QStringLiteral("refuse closing"));
    const QCommandLineOption secondClassOption(
        QStringLiteral("second-class"), QStringLiteral("WM_CLASS class of a second window"), QStringLiteral("name"));
    const QCommandLineOption childOption(QStringLiteral("child-window"), QStringLiteral("a child window"));
    parser.addOptions({classOption, instanceOption, titleOption, legacyOption, gtkOption, fullScreenOption,
                       ignoreCloseOption, secondClassOption, childOption});
    parser.process(app);

    TestWindow window(parser.isSet(ignoreCloseOption), parser.isSet(legacyOption));
    window.resize(400, 300);
    window.winId();
    const QString className = parser.value(classOption);
    if (!className.isEmpty()) {
        QString instance = parser.value(instanceOption);
        if (instance.isEmpty())
            instance = className.toLower();
        window.setProperty8("WM_CLASS", "STRING", instance.toLatin1() + '\0' + className.toLatin1() + '\0');
    }
    if (parser.isSet(gtkOption))
        window.setProperty8("_GTK_APPLICATION_ID", "UTF8_STRING", parser.value(gtkOption).toUtf8());
    window.setTitle(parser.value(titleOption));
    if (parser.isSet(childOption))
        window.addChildWindow();
    if (parser.isSet(fullScreenOption))
        window.showFullScreen();
    else
        window.show();
    std::unique_ptr<TestWindow> second;
    if (const QString secondClass = parser.value(secondClassOption); !secondClass.isEmpty()) {
        second = std::make_unique<TestWindow>(parser.isSet(ignoreCloseOption), false);
        second->resize(400, 300);
        second->winId();
        second->setProperty8("WM_CLASS", "STRING",
                             secondClass.toLower().toLatin1() + '\0' + secondClass.toLatin1() + '\0');
        second->setTitle(secondClass);
        second->show();
    }

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &window, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        static QByteArray pending;
        pending.append(buffer, qsizetype(n));
        qsizetype newline;
        while ((newline = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(newline));
            pending.remove(0, newline + 1);
            if (line.startsWith(QLatin1String("title ")))
                window.setTitle(line.mid(6));
            else if (line == QLatin1String("focus child"))
                window.moveFocus(true);
            else if (line == QLatin1String("focus window"))
                window.moveFocus(false);
            else if (line == QLatin1String("quit"))
                QApplication::quit();
        }
    });

    // Ready once the windows are mapped and exposed, so the window manager knows them.
    const auto exposed = [](const QWidget *widget) {
        return !widget || (widget->windowHandle() && widget->windowHandle()->isExposed());
    };
    auto *poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, &window, [&window, &second, poll, exposed] {
        if (exposed(&window) && exposed(second.get())) {
            poll->stop();
            report(QStringLiteral("ready %1").arg(window.winId()));
        }
    });
    poll->start(10);
    return app.exec();
}
