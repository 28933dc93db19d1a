// SPDX-License-Identifier: GPL-3.0-or-later
// The X connection probe, the keyboard mapping, window manager names and types, the hide the
// window manager missed, and the focus Qt missed.
#include "X11Calls.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QHash>
#include <QWindow>

#if defined(TUMBLO_HAVE_XCB) && QT_CONFIG(xcb)
// Talks to the X server through xcb, on the connection Qt already holds, which appConnection()
// hands out; where that is null, the functions that use it do nothing or answer false. Reads
// (atoms, properties, focus, keyboard mapping) wait for the server's reply, while changes are sent
// and flushed at once. Two watchers live as children of the application and are found again by
// object name: one takes off windows mapped while Qt counts them hidden, the other repeats a focus
// that Qt has lost track of. CanOpenXDisplay stands apart, with a connection of its own, and is
// built even without this macro, when the stubs at the end replace the rest.
#define TUMBLO_X11 1
#endif

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace tumblo {

bool CanOpenXDisplay(const QByteArray &display)
{
    // The same library and the same authorisation that Qt's X platform will use.
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    // xcb_connect returns a connection object even on failure, so success is read from its error
    // state, and it has to be disconnected either way.
    const bool ok = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return ok;
}

#ifdef TUMBLO_X11

namespace {

// The application's own connection; none off X or before the application exists.
xcb_connection_t *appConnection()
{
    // Qt returns no such interface when the running platform is not X, so one null stands for both
    // that and a missing application.
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t *connection)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Interned once: the names are fixed and the program keeps its one connection.
xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    static QHash<QByteArray, xcb_atom_t> atoms;
    const auto known = atoms.constFind(name);
    if (known != atoms.cend())
        return *known;
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    // The request lets the server create an unknown name, so NONE here means that the request
    // failed. It is not cached, and the next call asks again.
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    if (value != XCB_ATOM_NONE)
        atoms.insert(name, value);
    return value;
}

// The whole value of a window's property of the given type, empty when it has none.
QByteArray property(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    // The length counts four-byte units: 256 of them read at most 1024 bytes.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, 256), nullptr);
    QByteArray value;
    // On a type mismatch the server reports the real type and sends no value, and for a missing
    // property the type is NONE; both end as an empty array.
    if (reply && reply->type == type)
        value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

// As Qt hides a window: unmapped, and the manager told so (ICCCM's withdrawal).
void withdraw(xcb_connection_t *connection, xcb_window_t window)
{
    // The real unmap goes first, then a synthetic UnmapNotify to the root window, where the
    // manager listens. The second is what tells the manager of the withdrawal even if the window
    // was not mapped at that moment.
    xcb_unmap_window(connection, window);
    xcb_unmap_notify_event_t event{};
    event.response_type = XCB_UNMAP_NOTIFY;
    event.event = rootOf(connection);
    event.window = window;
    // xcb_send_event copies 32 bytes whatever the event's own size.
    char padded[32] = {};
    std::memcpy(padded, &event, sizeof event);
    xcb_send_event(connection, 0, event.event,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, padded);
    xcb_flush(connection);
}

const char kWatchName[] = "tumblo-hidden-window-watch";

// Lives as long as the application, as its child.
class HiddenWindowWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    HiddenWindowWatch() : QObject(qGuiApp)
    {
        setObjectName(QLatin1String(kWatchName));
        qGuiApp->installNativeEventFilter(this);
    }
    ~HiddenWindowWatch() override
    {
        // As a child, this object is deleted from the application's base destructor, when the
        // global pointer may already be cleared.
        if (qGuiApp)
            qGuiApp->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit marks events sent by another client and is masked off: 147 (128 + 19) counts
        // as MapNotify, 19, too.
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
            return false;
        const xcb_window_t mapped = reinterpret_cast<const xcb_map_notify_event_t *>(event)->window;
        for (QWindow *window : QGuiApplication::allWindows()) {
            // handle() is tested before winId(), which would otherwise create a native window for
            // a QWindow that has none.
            if (window->handle() && xcb_window_t(window->winId()) == mapped && window->isTopLevel()
                && !window->isVisible()) {
                if (xcb_connection_t *connection = appConnection())
                    withdraw(connection, mapped);
            }
        }
        // Qt keeps its own account of what is mapped.
        return false;
    }
};

const char kFocusWatchName[] = "tumblo-keyboard-focus-watch";

// Which window has X's input focus; none when it cannot be read.
xcb_window_t inputFocus(xcb_connection_t *connection)
{
    xcb_get_input_focus_reply_t *reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    // A failed read gives the same value as a focus on no window, so callers cannot tell the two
    // apart.
    const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_NONE);
    std::free(reply);
    return focus;
}

// Lives as long as the application, as its child.
class KeyboardFocusWatch final : public QObject {
public:
    KeyboardFocusWatch() : QObject(qGuiApp)
    {
        setObjectName(QLatin1String(kFocusWatchName));
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [](QWindow *active) {
            if (!active)
                tellFocusWhereItIs();
        });
    }

private:
    static void tellFocusWhereItIs()
    {
        xcb_connection_t *connection = appConnection();
        if (!connection)
            return;
        const xcb_window_t focus = inputFocus(connection);
        if (focus == XCB_NONE)
            return;
        for (QWindow *window : QGuiApplication::allWindows()) {
            // A focus on the root or on another program's window matches nothing here, and Qt is
            // then told nothing.
            if (!window->handle() || xcb_window_t(window->winId()) != focus || !window->isVisible())
                continue;
            // Qt's own handling follows, a modal window's activation asked for instead where one
            // blocks this window.
            xcb_focus_in_event_t event{};
            // The event only informs Qt; X's focus stays where it is. Detail and mode are those of
            // an ordinary focus change between unrelated windows.
            event.response_type = XCB_FOCUS_IN;
            event.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
            event.event = focus;
            event.mode = XCB_NOTIFY_MODE_NORMAL;
            // xcb_send_event copies 32 bytes whatever the event's own size.
            char padded[32] = {};
            std::memcpy(padded, &event, sizeof event);
            xcb_send_event(connection, 0, focus, XCB_EVENT_MASK_FOCUS_CHANGE, padded);
            xcb_flush(connection);
            return;
        }
    }
};

} // namespace

bool ReadKeyboardMapping(KeyboardMapping &mapping)
{
    xcb_connection_t *connection = appConnection();
    if (!connection)
        return false;
    const xcb_setup_t *setup = xcb_get_setup(connection);
    // Both ends are inclusive: keycodes 8 to 255 make 248, which still fits the request's one-byte
    // count.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *reply = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, std::uint8_t(count)),
        nullptr);
    if (!reply)
        return false;
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(reply);
    const int length = xcb_get_keyboard_mapping_keysyms_length(reply);
    mapping.minKeycode = setup->min_keycode;
    mapping.perKeycode = reply->keysyms_per_keycode;
    // The keysyms lie inside the reply, so they are copied before it is freed. With 248 keycodes
    // at 7 each, 1736 values are copied.
    mapping.keysyms.assign(keysyms, keysyms + length);
    std::free(reply);
    return true;
}

bool XWindowManagerIs(const QByteArray &name)
{
    xcb_connection_t *connection = appConnection();
    if (!connection)
        return false;
    // The root's property names a window kept by the manager, and that window carries the
    // manager's name, hence two lookups.
    const QByteArray check = property(connection, rootOf(connection),
                                      atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.size() < int(sizeof(xcb_window_t)))
        return false;
    xcb_window_t manager;
    // Copied out because the byte array promises no alignment for a window id.
    std::memcpy(&manager, check.constData(), sizeof manager);
    return property(connection, manager, atom(connection, "_NET_WM_NAME"),
                    atom(connection, "UTF8_STRING"))
           == name;
}

void TypeAsToolbar(QWindow &window)
{
    xcb_connection_t *connection = appConnection();
    if (!connection)
        return;
    const xcb_atom_t types[] = {atom(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                atom(connection, "_NET_WM_WINDOW_TYPE_DIALOG")};
    // Replaces the whole list, so types set earlier are gone. Order matters: the manager takes the
    // first type it knows.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()),
                        atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 2, types);
    xcb_flush(connection);
}

bool TakeUnclaimedKeyboard(QWindow &window)
{
    xcb_connection_t *connection = appConnection();
    if (!connection || !window.handle())
        return false;
    const xcb_window_t focus = inputFocus(connection);
    bool unclaimed = focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == rootOf(connection);
    // The program's own windows count as unclaimed, so the keyboard may be moved between them;
    // only a focus on a foreign window blocks the request.
    for (QWindow *own : QGuiApplication::allWindows())
        unclaimed = unclaimed || (own->handle() && xcb_window_t(own->winId()) == focus);
    if (focus == xcb_window_t(window.winId()))
        return true;
    if (!unclaimed)
        return false;
    // PARENT makes the focus fall back to the window's parent once this window can no longer be
    // viewed.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window.winId()), XCB_CURRENT_TIME);
    xcb_flush(connection);
    return true;
}

void FollowKeyboardFocus()
{
    // The watch has no meta-object of its own to search by, so its object name is what keeps a
    // second call from installing another. A call made before the application exists installs
    // nothing.
    if (appConnection() && !qGuiApp->findChild<QObject *>(QLatin1String(kFocusWatchName), Qt::FindDirectChildrenOnly))
        new KeyboardFocusWatch;
}

void WithdrawHiddenWindowsWhenMapped()
{
    if (appConnection() && !qGuiApp->findChild<QObject *>(QLatin1String(kWatchName), Qt::FindDirectChildrenOnly))
        new HiddenWindowWatch;
}

#else

// Without xcb support these give the same answers as a missing connection, so callers need no
// condition of their own; the mapping is left untouched.
bool ReadKeyboardMapping(KeyboardMapping &) { return false; }
bool XWindowManagerIs(const QByteArray &) { return false; }
void TypeAsToolbar(QWindow &) {}
bool TakeUnclaimedKeyboard(QWindow &) { return false; }
void FollowKeyboardFocus() {}
void WithdrawHiddenWindowsWhenMapped() {}

#endif

} // namespace tumblo
