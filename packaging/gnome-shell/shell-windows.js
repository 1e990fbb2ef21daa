/* Tells the Tamso app, and nobody else, about the shell's windows: which one has the focus, the list
 * with each window's ids, title and process, and changes to them; and does for it what a Wayland client
 * may not do itself: close, minimise or activate a window, type Ctrl+W into the browser it names, and
 * give the keyboard to the window of its own that holds it while its shield is up.
 * The app's process is the executable installed beside this extension (<prefix>/bin/tamso).
 *
 * This is the same for every GNOME version: the extension-*.js.in files around it differ only in how
 * the shell loads them (a script for GNOME 43 and 44, an ES module from GNOME 45 on), and the build
 * puts it into both. */

const OBJECT_PATH = '/app/tamso/ShellWindows';
const INTERFACE = 'app.tamso.ShellWindows';
const WINDOW = '(tssssub)';
const INTERFACE_XML = `<node>
  <interface name="${INTERFACE}">
    <method name="Subscribe"/>
    <method name="ListWindows"><arg type="a${WINDOW}" direction="out" name="windows"/></method>
    <method name="Close"><arg type="t" direction="in" name="id"/><arg type="b" direction="out" name="done"/></method>
    <method name="Minimize"><arg type="t" direction="in" name="id"/><arg type="b" direction="out" name="done"/></method>
    <method name="Activate"><arg type="t" direction="in" name="id"/><arg type="b" direction="out" name="done"/></method>
    <method name="SendCloseTab"><arg type="u" direction="in" name="pid"/><arg type="b" direction="out" name="sent"/></method>
    <method name="HoldKeyboard"><arg type="s" direction="in" name="role"/><arg type="b" direction="out" name="held"/></method>
    <method name="LendKeyboard"><arg type="s" direction="in" name="role"/><arg type="b" direction="in" name="lend"/><arg type="b" direction="out" name="done"/></method>
    <method name="ReleaseKeyboard"><arg type="s" direction="in" name="role"/></method>
    <signal name="WindowChanged"><arg type="${WINDOW}" name="window"/></signal>
    <signal name="WindowRemoved"><arg type="t" name="id"/></signal>
    <signal name="FocusChanged"><arg type="t" name="id"/></signal>
  </interface>
</node>`;

// How long a focus change that involves an X11 window must hold before it is told.
const X11_FOCUS_SETTLE_MS = 50;
// How long keys typed take to reach the focused window, so that the keyboard is lent to the window a
// shield covers only after the keys typed before have reached the shield's window, and taken back only
// after the keystroke has reached the covered one: the shell hands keys on from its input thread within
// a frame or two.
const TYPED_KEYS_SETTLE_MS = 100;
// How long a window the keyboard is lent to may take to get the focus (a loaded machine's figure).
const FOCUS_WAIT_MS = 3000;

// Windows a user switches between; menus, tooltips and the like are left out.
const TRACKED_TYPES = [Meta.WindowType.NORMAL, Meta.WindowType.DIALOG, Meta.WindowType.MODAL_DIALOG];

function fileKey(path) {
    // Compared by the file itself, so links to the executable and the path it was started by agree.
    const info = Gio.File.new_for_path(path).query_info('unix::device,unix::inode', Gio.FileQueryInfoFlags.NONE, null);
    return `${info.get_attribute_uint32('unix::device')}:${info.get_attribute_uint64('unix::inode')}`;
}

class ShellWindows {
    constructor(executable) {
        this._executable = executable;
        this._trustedCallers = new Set();
        this._subscribers = new Map(); // unique name -> name watch
        this._windows = new Map(); // Meta.Window -> signal handler ids
        this._displaySignals = [];
        this._keyboard = null;
        this._focusSource = 0;
        this._emittedFocus = 0;
        this._emittedX11 = false;
        // While the app's shield is up, the keyboard is held by a window of the app's (the shell gives it
        // to one window it manages, never to the shield): known by the X11 role the app made for it and
        // sent with its request, focused as it maps, and never told of, so to the app the window it
        // covers keeps the focus.
        this._holds = new Map(); // role -> {owner, covered, sink, lent}
    }

    enable() {
        this._dbus = Gio.DBusExportedObject.wrapJSObject(INTERFACE_XML, this);
        this._dbus.export(Gio.DBus.session, OBJECT_PATH);
        // Made now rather than on first use: a seat without a keyboard gains one only when this joins it,
        // and windows hear keys only after they have bound it, so the first keystroke would be lost.
        const seat = Clutter.get_default_backend().get_default_seat();
        this._keyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
        this._displaySignals = [
            global.display.connect('window-created', (display, window) => this._track(window, true)),
            global.display.connect('notify::focus-window', () => this._emitFocus()),
        ];
        for (const actor of global.get_window_actors())
            this._track(actor.meta_window, false);
    }

    disable() {
        for (const role of [...this._holds.keys()])
            this._release(role);
        for (const id of this._displaySignals)
            global.display.disconnect(id);
        this._displaySignals = [];
        if (this._focusSource)
            GLib.source_remove(this._focusSource);
        this._focusSource = 0;
        for (const [window, ids] of this._windows) {
            for (const id of ids)
                window.disconnect(id);
        }
        this._windows.clear();
        for (const watch of this._subscribers.values())
            Gio.bus_unwatch_name(watch);
        this._subscribers.clear();
        this._trustedCallers.clear();
        this._dbus.unexport();
        this._dbus = null;
        this._keyboard = null;
    }

    // Methods, each answered only to the app.

    SubscribeAsync(params, invocation) {
        this._whenTrusted(invocation, sender => {
            if (!this._subscribers.has(sender)) {
                this._subscribers.set(sender, Gio.bus_watch_name_on_connection(Gio.DBus.session, sender,
                    Gio.BusNameWatcherFlags.NONE, null, () => this._unsubscribe(sender)));
            }
            return null;
        });
    }

    ListWindowsAsync(params, invocation) {
        this._whenTrusted(invocation, () => {
            const windows = [...this._windows.keys()].map(window => this._describe(window));
            return new GLib.Variant(`(a${WINDOW})`, [windows]);
        });
    }

    CloseAsync([id], invocation) {
        this._whenTrusted(invocation, () => this._withWindow(id,
            window => window.delete(global.display.get_current_time_roundtrip())));
    }

    MinimizeAsync([id], invocation) {
        this._whenTrusted(invocation, () => this._withWindow(id, window => window.minimize()));
    }

    ActivateAsync([id], invocation) {
        // As the shell's own switcher does it: the overview, where a session starts, closes too.
        this._whenTrusted(invocation, () => this._withWindow(id,
            window => Main.activateWindow(window, global.display.get_current_time_roundtrip())));
    }

    SendCloseTabAsync([pid], invocation) {
        this._whenTrusted(invocation, () => {
            // Checked here, at the moment of typing, so the keystroke never lands in another application.
            const focused = global.display.focus_window;
            // While the shell's own screens (the overview, a system dialog, the lock screen) hold the
            // keyboard, the keystroke would reach them instead.
            if (pid <= 0 || !focused || Main.modalCount > 0)
                return new GLib.Variant('(b)', [false]);
            // Under the caller's shield, its window has the keyboard (and is the caller's own): the
            // caller lends the keyboard to the covered window first.
            if (focused.get_pid() !== pid)
                return new GLib.Variant('(b)', [false]);
            this._typeCloseTab();
            // Answered once the keys have reached the window, as a keystroke of the other desktops'
            // is, so that nothing the caller does next (ending a shield, say) overtakes them.
            GLib.timeout_add(GLib.PRIORITY_DEFAULT, TYPED_KEYS_SETTLE_MS, () => {
                invocation.return_value(new GLib.Variant('(b)', [true]));
                return GLib.SOURCE_REMOVE;
            });
            return undefined;
        });
    }

    HoldKeyboardAsync([role], invocation) {
        this._whenTrusted(invocation, sender => {
            if (!role.startsWith('tamso-keyboard-') || this._holds.has(role))
                return new GLib.Variant('(b)', [false]);
            const focused = global.display.focus_window;
            // A shield that follows another (the one before still fading out) covers the same window.
            const covered = focused && this._windows.has(focused)
                ? focused
                : this._holdOfSink(focused)?.covered ?? null;
            this._holds.set(role, {role, owner: sender, covered, sink: null, lent: false});
            return new GLib.Variant('(b)', [true]);
        });
    }

    // Gives the keyboard to the window the hold covers (lend), answering once that window has the focus;
    // or back to the holding window, if the covered one still has it.
    LendKeyboardAsync([role, lend], invocation) {
        this._whenTrusted(invocation, sender => {
            const hold = this._holds.get(role);
            if (!hold || hold.owner !== sender || !hold.sink)
                return new GLib.Variant('(b)', [false]);
            if (!lend) {
                if (!hold.lent)
                    return new GLib.Variant('(b)', [true]);
                hold.lent = false;
                // A switch to another window meanwhile keeps the keyboard where it went.
                if (global.display.focus_window !== hold.covered)
                    return new GLib.Variant('(b)', [true]);
                hold.sink.activate(global.display.get_current_time_roundtrip());
                this._whenFocused(hold.sink, focused => invocation.return_value(new GLib.Variant('(b)', [focused])));
                return undefined;
            }
            if (hold.lent || !hold.covered || global.display.focus_window !== hold.sink)
                return new GLib.Variant('(b)', [false]);
            hold.lent = true;
            // Keys typed a moment before, still on their way from the input thread, reach the shield's
            // window first. A take that comes meanwhile (the caller gave up waiting) cancels the lend.
            GLib.timeout_add(GLib.PRIORITY_DEFAULT, TYPED_KEYS_SETTLE_MS, () => {
                if (!hold.lent || this._holds.get(role) !== hold || !hold.covered ||
                    global.display.focus_window !== hold.sink) {
                    hold.lent = false;
                    invocation.return_value(new GLib.Variant('(b)', [false]));
                    return GLib.SOURCE_REMOVE;
                }
                hold.covered.activate(global.display.get_current_time_roundtrip());
                this._whenFocused(hold.covered, focused => {
                    // A round trip to the X server, which the shell may tell of an X11 window's focus
                    // before it has set it.
                    global.display.get_current_time_roundtrip();
                    if (!hold.lent && this._holds.get(role) === hold && global.display.focus_window === hold.covered)
                        hold.sink.activate(global.display.get_current_time_roundtrip());
                    else if (!focused)
                        hold.lent = false;
                    invocation.return_value(new GLib.Variant('(b)', [focused && hold.lent]));
                });
                return GLib.SOURCE_REMOVE;
            });
            return undefined;
        });
    }

    ReleaseKeyboardAsync([role], invocation) {
        this._whenTrusted(invocation, sender => {
            if (this._holds.get(role)?.owner === sender)
                this._release(role);
            return null;
        });
    }

    // Runs then(true) once the window has the focus, which an X11 window gets only when the X server
    // says so; then(false) when it does not get it in time.
    _whenFocused(window, then) {
        if (global.display.focus_window === window) {
            then(true);
            return;
        }
        let timeout = 0;
        const changed = global.display.connect('notify::focus-window', () => {
            if (global.display.focus_window !== window)
                return;
            global.display.disconnect(changed);
            GLib.source_remove(timeout);
            then(true);
        });
        timeout = GLib.timeout_add(GLib.PRIORITY_DEFAULT, FOCUS_WAIT_MS, () => {
            global.display.disconnect(changed);
            then(false);
            return GLib.SOURCE_REMOVE;
        });
    }

    _typeCloseTab() {
        const time = GLib.get_monotonic_time();
        this._keyboard.notify_keyval(time, Clutter.KEY_Control_L, Clutter.KeyState.PRESSED);
        this._keyboard.notify_keyval(time, Clutter.KEY_w, Clutter.KeyState.PRESSED);
        this._keyboard.notify_keyval(time, Clutter.KEY_w, Clutter.KeyState.RELEASED);
        this._keyboard.notify_keyval(time, Clutter.KEY_Control_L, Clutter.KeyState.RELEASED);
    }

    // The hold whose window this is, if any.
    _holdOfSink(window) {
        return [...this._holds.values()].find(hold => hold.sink === window) ?? null;
    }

    // Takes a window that maps with a held role as that hold's: focused once shown, never told of.
    _adoptSink(window) {
        const role = window.get_role() ?? '';
        const hold = this._holds.get(role);
        if (!hold || hold.sink)
            return false;
        hold.sink = window;
        const focus = () => {
            if (this._holds.get(role) === hold && !hold.lent)
                window.activate(global.display.get_current_time_roundtrip());
        };
        // Mapped already, or about to be: the shell focuses only a shown window.
        const shown = window.connect('shown', () => {
            window.disconnect(shown);
            focus();
        });
        GLib.idle_add(GLib.PRIORITY_DEFAULT, () => {
            if (!window.is_hidden())
                focus();
            return GLib.SOURCE_REMOVE;
        });
        const unmanaged = window.connect('unmanaged', () => {
            window.disconnect(unmanaged);
            // Gone with the app, maybe: the shell moves the focus to the window before it by itself.
            if (this._holds.get(role) === hold)
                this._holds.delete(role);
        });
        return true;
    }

    // The keyboard goes back to the covered window, unless the user has switched elsewhere meanwhile.
    _release(role) {
        const hold = this._holds.get(role);
        this._holds.delete(role);
        const focused = global.display.focus_window;
        if (hold?.sink && hold.covered && (!focused || focused === hold.sink))
            hold.covered.activate(global.display.get_current_time_roundtrip());
    }

    // The caller's process, asked of the bus, must run the app's executable; the answer is kept for
    // its connection (a unique name is never given to another).
    _whenTrusted(invocation, answer) {
        const sender = invocation.get_sender();
        const reply = () => {
            try {
                // Undefined: answered later.
                const value = answer(sender);
                if (value !== undefined)
                    invocation.return_value(value);
            } catch (e) {
                invocation.return_dbus_error('org.freedesktop.DBus.Error.Failed', String(e.message));
            }
        };
        if (this._trustedCallers.has(sender)) {
            reply();
            return;
        }
        Gio.DBus.session.call('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
            'GetConnectionUnixProcessID', new GLib.Variant('(s)', [sender]), new GLib.VariantType('(u)'),
            Gio.DBusCallFlags.NONE, 1000, null, (connection, result) => {
                let trusted = false;
                try {
                    const [pid] = connection.call_finish(result).deepUnpack();
                    trusted = fileKey(`/proc/${pid}/exe`) === fileKey(this._executable);
                } catch (e) {
                    trusted = false;
                }
                if (!trusted) {
                    invocation.return_dbus_error('org.freedesktop.DBus.Error.AccessDenied',
                        'Only the Tamso app may use this interface');
                    return;
                }
                this._trustedCallers.add(sender);
                reply();
            });
    }

    _withWindow(id, action) {
        const window = [...this._windows.keys()].find(w => w.get_id() === id);
        if (!window)
            return new GLib.Variant('(b)', [false]);
        action(window);
        return new GLib.Variant('(b)', [true]);
    }

    _unsubscribe(sender) {
        const watch = this._subscribers.get(sender);
        if (watch === undefined)
            return;
        Gio.bus_unwatch_name(watch);
        this._subscribers.delete(sender);
        this._trustedCallers.delete(sender);
        for (const [role, hold] of [...this._holds]) {
            if (hold.owner === sender)
                this._release(role);
        }
    }

    // Signals go to the app's connections only: titles are nobody else's business.
    _emit(name, parameters) {
        for (const subscriber of this._subscribers.keys()) {
            try {
                Gio.DBus.session.emit_signal(subscriber, OBJECT_PATH, INTERFACE, name, parameters);
            } catch (e) {
                this._unsubscribe(subscriber);
            }
        }
    }

    _describe(window) {
        // Under a shield, the window it covers counts as the focused one.
        const focused = global.display.focus_window;
        return [
            window.get_id(),
            window.get_wm_class() ?? '',
            window.get_gtk_application_id() ?? '',
            window.get_sandboxed_app_id() ?? '',
            window.get_title() ?? '',
            Math.max(window.get_pid(), 0),
            focused === window || (!!focused && this._holdOfSink(focused)?.covered === window),
        ];
    }

    _track(window, announce) {
        if (this._windows.has(window) || !TRACKED_TYPES.includes(window.get_window_type()) || this._adoptSink(window))
            return;
        const changed = () => this._emit('WindowChanged', new GLib.Variant(`(${WINDOW})`, [this._describe(window)]));
        const ids = ['notify::title', 'notify::wm-class', 'notify::gtk-application-id'].map(
            property => window.connect(property, changed));
        ids.push(window.connect('unmanaged', () => {
            for (const id of this._windows.get(window) ?? [])
                window.disconnect(id);
            this._windows.delete(window);
            for (const hold of this._holds.values()) {
                if (hold.covered === window)
                    hold.covered = null;
            }
            this._emit('WindowRemoved', new GLib.Variant('(t)', [window.get_id()]));
        }));
        this._windows.set(window, ids);
        if (announce)
            changed();
    }

    // Told once the focus has settled, so that a window it only passes through is nobody's activation.
    // Within the shell that is the end of the current turn of its main loop; but where an X11 window
    // loses or gains the focus, the X server's own focus events come back later and may move it for a
    // moment (to the X11 window, or to another window in between), so those changes wait a little.
    _emitFocus() {
        if (this._focusSource)
            GLib.source_remove(this._focusSource);
        const focused = global.display.focus_window;
        const isX11 = window => window?.get_client_type() === Meta.WindowClientType.X11;
        const tell = () => {
            this._focusSource = 0;
            const window = global.display.focus_window;
            // The shield's window has it, or is about to get it: the covered window stays in front. Back
            // to that covered window (a switcher landing on it again), the shield takes it again.
            const held = [...this._holds.values()].filter(hold => hold.sink && !hold.lent);
            if (window ? this._holdOfSink(window) : held.length > 0)
                return GLib.SOURCE_REMOVE;
            for (const hold of held) {
                if (hold.covered === window)
                    hold.sink.activate(global.display.get_current_time_roundtrip());
            }
            const id = window ? window.get_id() : 0;
            if (id !== this._emittedFocus) {
                this._emittedFocus = id;
                this._emittedX11 = isX11(window);
                this._emit('FocusChanged', new GLib.Variant('(t)', [id]));
            }
            return GLib.SOURCE_REMOVE;
        };
        this._focusSource = isX11(focused) || this._emittedX11
            ? GLib.timeout_add(GLib.PRIORITY_DEFAULT, X11_FOCUS_SETTLE_MS, tell)
            : GLib.idle_add(GLib.PRIORITY_DEFAULT, tell);
    }
}

// The app the extension answers: <prefix>/share/gnome-shell/extensions/<uuid> (DIR) -> <prefix>/bin/tamso.
function executableBeside(dir) {
    const prefix = dir.get_parent().get_parent().get_parent().get_parent();
    return prefix.get_child('bin').get_child('tamso').get_path();
}
