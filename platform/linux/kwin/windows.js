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

// Application windows only: no panels, desktops, notifications or pop-ups.
function isTracked(window) {
    return !!window && (window.normalWindow || window.dialog);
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
    if (!isTracked(window))
        return;
    callDBus(service, path, iface, "windowAdded", token, idOf(window), text(window.desktopFileName),
             text(window.resourceClass), text(window.caption), text(window.pid));
    window.captionChanged.connect(function () { reportChanged(window); });
    window.desktopFileNameChanged.connect(function () { reportChanged(window); });
}

function reportRemoved(window) {
    if (isTracked(window))
        callDBus(service, path, iface, "windowRemoved", token, idOf(window));
}

function reportActivated(window) {
    callDBus(service, path, iface, "windowActivated", token, isTracked(window) ? idOf(window) : "");
}

// requests: action and window id, one pair after the other.
function serve(requests) {
    for (var i = 0; i + 1 < requests.length; i += 2) {
        var action = String(requests[i]);
        var id = String(requests[i + 1]);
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
