#pragma once

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

#include "platform/RunningApplication.h"

// Reads the address a browser shows from the desktop's accessibility bus (AT-SPI over D-Bus), where
// Chromium- and Firefox-family browsers publish their windows while accessibility is on.
//
// The document a browser window shows names its committed address (Chromium's "URI", Firefox's
// "DocURL"), so text the user is typing into the address bar does not count; the address bar's text
// is read only when the window shows no document with an address. The bar is recognised by the
// browsers' own attributes, never by its (translated) name, and only outside any web page, so a page
// cannot pose as it.
//
// One long-lived connection to the accessibility bus. What was found of a browser (its name on the
// bus, its address bar) is kept between reads and searched for on the browser's side (Collection),
// so a read is a handful of calls whatever the size of the page. Every read has a deadline; a browser
// that does not answer in time reads as NoAnswer. Main thread only.
class AtspiAddressReader final
{
public:
    static constexpr std::chrono::milliseconds kReadTimeout {500};

    struct Reading
    {
        enum class Outcome {
            // The address the browser window shows.
            Address,
            // The browser answered, but its window shows nothing with an address (yet).
            NothingShown,
            // There is no accessibility bus, or the process is not on it (accessibility is off, or was
            // switched on after a Chromium-family browser started).
            NotPublished,
            // The bus or the browser did not answer in time, or answered with an error.
            NoAnswer,
        };
        Outcome outcome = Outcome::NotPublished;
        QString address;
    };

    // sessionBus: where the desktop's accessibility bus service is found.
    explicit AtspiAddressReader(const QDBusConnection &sessionBus = QDBusConnection::sessionBus(),
                                std::chrono::milliseconds timeout = kReadTimeout);
    ~AtspiAddressReader();
    AtspiAddressReader(const AtspiAddressReader &) = delete;
    AtspiAddressReader &operator=(const AtspiAddressReader &) = delete;

    // The address shown by the browser process's active window. windowTitle, the title of the window
    // in front, picks that window when the browser does not say which of its windows is active.
    Reading read(ProcessId processId, const QString &windowTitle = {});

    // Whether the process is on the accessibility bus.
    bool isPublished(ProcessId processId);

    struct ObjectRef
    {
        QString service;
        QString path;
        bool operator==(const ObjectRef &other) const = default;
    };

private:
    enum class Fault { None, ObjectGone, ApplicationGone, NoAnswer };

    struct Answer
    {
        QList<QVariant> arguments;
        Fault fault = Fault::None;
        bool ok() const { return fault == Fault::None; }
    };

    struct Application
    {
        ProcessId processId = 0;
        QString rootPath;
        bool touched = false;
    };

    bool ensureConnected(const QDeadlineTimer &deadline);
    void disconnect();
    Answer call(const QString &service, const QString &path, const QString &interface, const QString &method,
                const QList<QVariant> &arguments, const QDeadlineTimer &deadline);
    QList<Answer> callAll(const QList<QDBusMessage> &messages, const QDeadlineTimer &deadline);

    std::optional<QString> findApplication(ProcessId processId, const QDeadlineTimer &deadline, Fault &fault);
    Reading readApplication(const QString &service, const QString &windowTitle, const QDeadlineTimer &deadline,
                            Fault &fault);
    QList<ObjectRef> frameCandidates(const QList<ObjectRef> &frames, const QString &windowTitle,
                                     const QDeadlineTimer &deadline, Fault &fault);
    std::optional<ObjectRef> showingDocument(const ObjectRef &frame, const QDeadlineTimer &deadline, Fault &fault);
    std::optional<QString> documentAddress(const ObjectRef &document, const QDeadlineTimer &deadline, Fault &fault);
    std::optional<ObjectRef> addressBar(const ObjectRef &frame, const QDeadlineTimer &deadline, Fault &fault);
    bool isOutsidePages(const ObjectRef &object, const ObjectRef &frame, const QDeadlineTimer &deadline, Fault &fault);
    std::optional<QString> addressBarText(const ObjectRef &bar, const QDeadlineTimer &deadline, Fault &fault);
    void forgetApplication(const QString &service);

    QDBusConnection m_sessionBus;
    std::chrono::milliseconds m_timeout;
    QString m_connectionName;
    bool m_connected = false;
    // Every application on the bus by its unique name, as far as it was looked up.
    QHash<QString, Application> m_applications;
    // The address bar of each browser window ("service path" of the window), or an empty path for a
    // window that has none, so a window without one is not searched again at every read.
    QHash<QString, QString> m_addressBars;
};
