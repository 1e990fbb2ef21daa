// Loaded into KWin by tamso (KWinWindows): tells tamso of the windows KWin manages and which one is
// active, and carries out tamso's requests for them. Everything here is data passed on as it is: a
// window's title or class never becomes code.
//
// A KWin script can call D-Bus but not be called, so it keeps one call to tamso waiting
// (takeRequests); tamso answers it when it has requests, or empty before the bus would time it out,
// and the script calls again. Calls on one connection arrive in order, so a request never overtakes
// the reports sent before it.
"use strict";

// tamso writes `var token = "...";` (letters and digits) above this file when it loads its copy; every
// call carries it, so tamso can tell its own script's calls from those of any other script.
var service = "com.tamso.mac.KWinScript";
var path = "/KWinScript";
var iface = "com.tamso.mac.KWinScript";

// KWin 6 renamed the client calls of 5.x.
var listWindows = workspace.windowList ? function () { return workspace.windowList(); }
                                       : function () { return workspace.clientList(); };
var added = workspace.windowAdded || workspace.clientAdded;
var removed = workspace.windowRemoved || workspace.clientRemoved;
var activated = workspace.windowActivated || workspace.clientActivated;
var activeWindow = function () { return workspace.activeWindow !== undefined ? workspace.activeWindow
                                                                          : workspace.activeClient; };

var activate = function (window) {
    if (workspace.activeWindow !== undefined)
        workspace.activeWindow = window;
    else
        workspace.activeClient = window;
};

// While tamso's shield is up, the keyboard is held by a window of tamso's that KWin manages (KWin gives
// the keyboard to the active window alone), known by the X11 role tamso made for it and sent with its
// request. Such a window is never reported: to tamso the window it covers stays the active one.
var holds = {}; // role -> {covered, sink, lent}
var sinks = []; // the holding windows KWin manages now

function isSink(window) {
    return sinks.indexOf(window) >= 0;
}

// Application windows only: no panels, desktops, notifications or pop-ups, nor the windows above.
function isTracked(window) {
    return !!window && (window.normalWindow || window.dialog) && !isSink(window);
}

function holdFor(role) {
    return role !== "" && Object.prototype.hasOwnProperty.call(holds, role) ? holds[role] : null;
}

// Takes a window that maps with a held role as that hold's; true when it is one.
function adoptSink(window) {
    var hold = holdFor(text(window.windowRole));
    if (!hold || hold.sink)
        return false;
    hold.sink = window;
    sinks.push(window);
    window.skipSwitcher = true;
    window.skipTaskbar = true;
    window.skipPager = true;
    activate(window);
    return true;
}

// The keyboard goes back to the covered window, unless the user has switched elsewhere meanwhile.
function giveBack(hold) {
    var active = activeWindow();
    if (hold.sink && hold.covered && (!active || active === hold.sink))
        activate(hold.covered);
}

function idOf(window) {
    return String(window.internalId);
}

function text(value) {
    return value === undefined || value === null ? "" : String(value);
}

function reportChanged(window) {
    callDBus(service, path, iface, "windowChanged", token, idOf(window), text(window.desktopFileName),
             text(window.resourceClass), text(window.caption));
}

function reportAdded(window) {
    if (!window || adoptSink(window) || !isTracked(window))
        return;
    callDBus(service, path, iface, "windowAdded", token, idOf(window), text(window.desktopFileName),
             text(window.resourceClass), text(window.caption), text(window.pid));
    window.captionChanged.connect(function () { reportChanged(window); });
    window.desktopFileNameChanged.connect(function () { reportChanged(window); });
}

function reportRemoved(window) {
    var sink = sinks.indexOf(window);
    if (sink >= 0) {
        // Gone with tamso itself, maybe. KWin gives the keyboard to the window active before it, the
        // covered one, by itself (activating a window here, amid the removal, can bring KWin 5 down).
        sinks.splice(sink, 1);
        for (var role in holds) {
            if (holds[role].sink === window)
                delete holds[role];
        }
        return;
    }
    for (var other in holds) {
        if (holds[other].covered === window)
            holds[other].covered = null;
    }
    if (isTracked(window))
        callDBus(service, path, iface, "windowRemoved", token, idOf(window));
}

// Switched back to the very window a shield covers: the shield takes the keyboard again. Not at once but
// once KWin is through with the change (a round trip to KWin itself), which may be KWin's own move away
// from our window as that window goes: activating it then brings KWin 5 down.
function takeBackLater(role) {
    callDBus("org.kde.KWin", "/KWin", "org.kde.KWin", "currentDesktop", function () {
        var hold = holdFor(role);
        if (hold && hold.sink && !hold.lent && activeWindow() === hold.covered)
            activate(hold.sink);
    });
}

function isHeld() {
    for (var role in holds) {
        if (holds[role].sink && !holds[role].lent)
            return true;
    }
    return false;
}

function reportActivated(window) {
    // KWin passes through no active window on its way to an X11 one, such as ours.
    if (window ? isSink(window) : isHeld())
        return;
    for (var role in holds) {
        if (window && holds[role].covered === window && holds[role].sink && !holds[role].lent)
            takeBackLater(role);
    }
    callDBus(service, path, iface, "windowActivated", token, isTracked(window) ? idOf(window) : "");
}

function serveHold(action, role) {
    var hold = holdFor(role);
    if (action === "hold" && !hold && role !== "") {
        var active = activeWindow();
        var covered = isTracked(active) ? active : null;
        // A shield that follows another (the one before still fading out) covers the same window.
        for (var other in holds) {
            if (active && holds[other].sink === active)
                covered = holds[other].covered;
        }
        holds[role] = {covered: covered, sink: null, lent: false};
        // Mapped before the request came: reported as any window, and now taken back.
        var windows = listWindows();
        for (var j = 0; j < windows.length; ++j) {
            if (text(windows[j].windowRole) === role && isTracked(windows[j])) {
                reportRemoved(windows[j]);
                adoptSink(windows[j]);
            }
        }
    } else if (action === "lend" && hold && hold.covered) {
        hold.lent = true;
        activate(hold.covered);
    } else if (action === "take" && hold && hold.sink) {
        hold.lent = false;
        // A switch to another window meanwhile keeps the keyboard where it went.
        if (activeWindow() === hold.covered)
            activate(hold.sink);
    } else if (action === "release" && hold) {
        giveBack(hold);
        delete holds[role];
    }
}

// requests: action and window id (or role, for a hold), one pair after the other.
function serve(requests) {
    for (var i = 0; i + 1 < requests.length; i += 2) {
        var action = String(requests[i]);
        var id = String(requests[i + 1]);
        if (action === "hold" || action === "lend" || action === "take" || action === "release") {
            serveHold(action, id);
            continue;
        }
        var windows = listWindows();
        for (var j = 0; j < windows.length; ++j) {
            if (!isTracked(windows[j]) || idOf(windows[j]) !== id)
                continue;
            if (action === "close")
                windows[j].closeWindow();
            else if (action === "minimize")
                windows[j].minimized = true;
        }
    }
    waitForRequests();
}

function waitForRequests() {
    callDBus(service, path, iface, "takeRequests", token, serve);
}

var windows = listWindows();
for (var i = 0; i < windows.length; ++i)
    reportAdded(windows[i]);
reportActivated(activeWindow());
added.connect(reportAdded);
removed.connect(reportRemoved);
activated.connect(reportActivated);
waitForRequests();
