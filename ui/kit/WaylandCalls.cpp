// SPDX-License-Identifier: GPL-3.0-or-later
// Pointer presses, keys and xdg-activation on a queue of our own, beside Qt's on the same
// connection.
#include "WaylandCalls.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qxkbcommon_p.h>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qwindowsysteminterface.h>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace tumblo {

namespace {

// The two xdg-activation-v1 interfaces, as the protocol's XML describes them.
extern const wl_interface kTokenInterface;
const wl_interface *kActivationTypes[] = {
    nullptr, &wl_seat_interface,        // set_serial
    &wl_surface_interface,              // set_surface
    &kTokenInterface,                   // get_activation_token
    nullptr, &wl_surface_interface,     // activate
};
const wl_message kActivationRequests[] = {
    {"destroy", "", kActivationTypes},
    {"get_activation_token", "n", kActivationTypes + 3},
    {"activate", "so", kActivationTypes + 4},
};
const wl_interface kActivationInterface = {"xdg_activation_v1", 1, 3, kActivationRequests, 0, nullptr};
const wl_message kTokenRequests[] = {
    {"set_serial", "uo", kActivationTypes},
    {"set_app_id", "s", kActivationTypes},
    {"set_surface", "o", kActivationTypes + 2},
    {"commit", "", kActivationTypes},
    {"destroy", "", kActivationTypes},
};
const wl_message kTokenEvents[] = {{"done", "s", kActivationTypes}};
const wl_interface kTokenInterface = {"xdg_activation_token_v1", 1, 5, kTokenRequests, 1, kTokenEvents};

enum : uint32_t { kActivationDestroy = 0, kGetToken = 1, kActivate = 2, kSetSerial = 0, kSetSurface = 2, kCommit = 3, kTokenDestroy = 4 };

struct Watch {
    wl_display *display = nullptr;
    wl_event_queue *queue = nullptr;
    wl_registry *registry = nullptr;
    wl_seat *seat = nullptr;
    wl_proxy *activation = nullptr;
    wl_pointer *pointer = nullptr;
    wl_surface *under = nullptr; // our surface under the pointer
    wl_surface *pressedOn = nullptr;
    uint32_t pressSerial = 0;
    wl_keyboard *keyboard = nullptr;
    wl_surface *keyFocus = nullptr; // our surface with the keyboard
    xkb_context *xkb = nullptr;
    xkb_keymap *keymap = nullptr;
    xkb_state *keyState = nullptr;
};

bool gAskWithPress = true;

Watch &watch()
{
    static Watch instance;
    return instance;
}

void onGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    auto *w = static_cast<Watch *>(data);
    if (std::strcmp(interface, kActivationInterface.name) == 0 && !w->activation)
        w->activation = static_cast<wl_proxy *>(wl_registry_bind(registry, name, &kActivationInterface, 1));
    // The first seat, as Qt takes it; a compositor with no input device has none.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !w->seat)
        w->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 7u)));
}
void onGlobalRemove(void *, wl_registry *, uint32_t) {}
const wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};

void onButton(void *data, wl_pointer *, uint32_t serial, uint32_t, uint32_t, uint32_t state)
{
    auto *w = static_cast<Watch *>(data);
    if (state == WL_POINTER_BUTTON_STATE_PRESSED) {
        w->pressSerial = serial;
        w->pressedOn = w->under;
    }
}
void onEnter(void *data, wl_pointer *, uint32_t, wl_surface *surface, wl_fixed_t, wl_fixed_t)
{
    static_cast<Watch *>(data)->under = surface;
}
void onLeave(void *data, wl_pointer *, uint32_t, wl_surface *)
{
    static_cast<Watch *>(data)->under = nullptr;
}
void onMotion(void *, wl_pointer *, uint32_t, wl_fixed_t, wl_fixed_t) {}
void onAxis(void *, wl_pointer *, uint32_t, uint32_t, wl_fixed_t) {}
void onFrame(void *, wl_pointer *) {}
void onAxisSource(void *, wl_pointer *, uint32_t) {}
void onAxisStop(void *, wl_pointer *, uint32_t, uint32_t) {}
void onAxisDiscrete(void *, wl_pointer *, uint32_t, int32_t) {}
void onAxisValue120(void *, wl_pointer *, uint32_t, int32_t) {}
// Newer Wayland headers list one more event (never sent at the seat version bound here); every
// member the headers have is given, so none is left null.
#ifdef WL_POINTER_AXIS_RELATIVE_DIRECTION_SINCE_VERSION
void onAxisRelativeDirection(void *, wl_pointer *, uint32_t, uint32_t) {}
#endif
const wl_pointer_listener kPointerListener = {onEnter, onLeave, onMotion, onButton, onAxis, onFrame,
                                              onAxisSource, onAxisStop, onAxisDiscrete, onAxisValue120,
#ifdef WL_POINTER_AXIS_RELATIVE_DIRECTION_SINCE_VERSION
                                              onAxisRelativeDirection,
#endif
};

wl_surface *surfaceOf(QWindow &window);
bool activate(Watch &w, wl_surface *from, uint32_t serial, wl_surface *to);

// The window Qt shows on a surface, among the top-level ones.
QWindow *windowOn(wl_surface *surface)
{
    if (!surface)
        return nullptr;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (window->handle() && surfaceOf(*window) == surface)
            return window;
    return nullptr;
}

void onKeymap(void *data, wl_keyboard *, uint32_t format, int32_t fd, uint32_t size)
{
    auto *w = static_cast<Watch *>(data);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        void *text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            if (!w->xkb)
                w->xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
            // Read no further than the size given, whatever the text's end says.
            const char *chars = static_cast<const char *>(text);
            xkb_keymap *keymap = w->xkb ? xkb_keymap_new_from_buffer(w->xkb, chars, strnlen(chars, size),
                                                                     XKB_KEYMAP_FORMAT_TEXT_V1,
                                                                     XKB_KEYMAP_COMPILE_NO_FLAGS)
                                        : nullptr;
            munmap(text, size);
            if (keymap) {
                xkb_state_unref(w->keyState);
                xkb_keymap_unref(w->keymap);
                w->keymap = keymap;
                w->keyState = xkb_state_new(keymap);
            }
        }
    }
    close(fd);
}
void onKeyEnter(void *data, wl_keyboard *, uint32_t, wl_surface *surface, wl_array *)
{
    static_cast<Watch *>(data)->keyFocus = surface;
}
void onKeyLeave(void *data, wl_keyboard *, uint32_t, wl_surface *)
{
    static_cast<Watch *>(data)->keyFocus = nullptr;
}
// Qt drops every key typed into a window that a modal window blocks. Where the compositor left
// the keyboard there (it refused the modal window's activation, or that window was minimised),
// the key goes to the modal window instead, and the press asks for its activation: a key's serial
// is one every compositor with xdg-activation honours.
void onKey(void *data, wl_keyboard *, uint32_t serial, uint32_t time, uint32_t key, uint32_t state)
{
    auto *w = static_cast<Watch *>(data);
    // Most keys come with no modal window open: those are Qt's alone, and looked at no further.
    QWindow *modal = QGuiApplication::modalWindow();
    if (!modal || !w->keyState)
        return;
    QWindow *focus = windowOn(w->keyFocus);
    if (!focus || focus == modal || !QGuiApplicationPrivate::instance()->isWindowBlocked(focus))
        return;
    const xkb_keycode_t code = key + 8;
    const bool press = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(w->keyState, code);
    const Qt::KeyboardModifiers modifiers = QXkbCommon::modifiers(w->keyState);
    const int qtKey = QXkbCommon::keysymToQtKey(sym, modifiers, w->keyState, code);
    const QString text = press ? QXkbCommon::lookupString(w->keyState, code) : QString();
    QWindowSystemInterface::handleExtendedKeyEvent(modal, time, press ? QEvent::KeyPress : QEvent::KeyRelease,
                                                   qtKey, modifiers, code, sym, 0, text);
    // Not from inside this listener: asking dispatches this queue again.
    if (press)
        QMetaObject::invokeMethod(qGuiApp, [w, from = w->keyFocus, serial, modal = QPointer<QWindow>(modal)] {
            if (modal && modal == QGuiApplication::modalWindow() && w->keyFocus == from)
                activate(*w, from, serial, surfaceOf(*modal));
        }, Qt::QueuedConnection);
}
void onModifiers(void *data, wl_keyboard *, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                 uint32_t group)
{
    auto *w = static_cast<Watch *>(data);
    if (w->keyState)
        xkb_state_update_mask(w->keyState, depressed, latched, locked, 0, 0, group);
}
void onRepeatInfo(void *, wl_keyboard *, int32_t, int32_t) {}
const wl_keyboard_listener kKeyboardListener = {onKeymap, onKeyEnter, onKeyLeave, onKey, onModifiers, onRepeatInfo};

// A pointer may only be asked of a seat that has one.
void onCapabilities(void *data, wl_seat *seat, uint32_t capabilities)
{
    auto *w = static_cast<Watch *>(data);
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !w->pointer) {
        // Every pointer object of a client gets the same events, whatever window Qt deems blocked.
        w->pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(w->pointer, &kPointerListener, w);
    }
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !w->keyboard) {
        w->keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(w->keyboard, &kKeyboardListener, w);
    }
}
void onSeatName(void *, wl_seat *, const char *) {}
const wl_seat_listener kSeatListener = {onCapabilities, onSeatName};

void onTokenDone(void *data, wl_proxy *, const char *token)
{
    *static_cast<std::string *>(data) = token;
}
// The listener of a token: a table of its one event.
struct TokenListener {
    void (*done)(void *, wl_proxy *, const char *);
};
const TokenListener kTokenListener = {onTokenDone};

// Our objects go before Qt closes the connection, which it does after the post routines.
void release()
{
    Watch &w = watch();
    if (w.pointer)
        wl_pointer_destroy(w.pointer);
    if (w.keyboard)
        wl_keyboard_destroy(w.keyboard);
    xkb_state_unref(w.keyState);
    xkb_keymap_unref(w.keymap);
    xkb_context_unref(w.xkb);
    if (w.seat)
        wl_seat_destroy(w.seat);
    if (w.activation)
        wl_proxy_marshal_flags(w.activation, kActivationDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    if (w.registry)
        wl_registry_destroy(w.registry);
    if (w.queue)
        wl_event_queue_destroy(w.queue);
    w = Watch();
}

wl_surface *surfaceOf(QWindow &window)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    return native ? static_cast<wl_surface *>(native->nativeResourceForWindow("surface", &window)) : nullptr;
}

// Asks for to's activation with a token for the input event of that serial on from.
bool activate(Watch &w, wl_surface *from, uint32_t serial, wl_surface *to)
{
    if (!w.activation || !from || !to)
        return false;
    auto *token = wl_proxy_marshal_flags(w.activation, kGetToken, &kTokenInterface, 1, 0, nullptr);
    std::string text;
    wl_proxy_add_listener(token, reinterpret_cast<void (**)(void)>(const_cast<TokenListener *>(&kTokenListener)),
                          &text);
    wl_proxy_marshal_flags(token, kSetSerial, nullptr, 1, 0, serial, w.seat);
    wl_proxy_marshal_flags(token, kSetSurface, nullptr, 1, 0, from);
    wl_proxy_marshal_flags(token, kCommit, nullptr, 1, 0);
    // The compositor answers the commit at once; a round trip or two brings the answer.
    for (int trip = 0; trip < 2 && text.empty(); ++trip) {
        if (wl_display_roundtrip_queue(w.display, w.queue) < 0)
            break;
    }
    wl_proxy_marshal_flags(token, kTokenDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    if (text.empty())
        return false;
    wl_proxy_marshal_flags(w.activation, kActivate, nullptr, 1, 0, text.c_str(), to);
    wl_display_flush(w.display);
    return true;
}

} // namespace

void AskActivationWithPressForTesting(bool ask) { gAskWithPress = ask; }

void WatchInput()
{
    Watch &w = watch();
    if (w.queue)
        return;
    QPlatformNativeInterface *native = qGuiApp ? QGuiApplication::platformNativeInterface() : nullptr;
    if (!native || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    auto *connection = static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"));
    if (!connection)
        return;
    w.display = connection;
    w.queue = wl_display_create_queue(w.display);
    // Our own objects on our own queue, so that Qt's dispatching never runs our listeners.
    auto *display = static_cast<wl_display *>(wl_proxy_create_wrapper(w.display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(display), w.queue);
    w.registry = wl_display_get_registry(display);
    wl_proxy_wrapper_destroy(display);
    qAddPostRoutine(release);
    wl_registry_add_listener(w.registry, &kRegistryListener, &w);
    wl_display_roundtrip_queue(w.display, w.queue);
    if (w.seat)
        wl_seat_add_listener(w.seat, &kSeatListener, &w);
    wl_display_roundtrip_queue(w.display, w.queue);
    // Qt's reading thread fills our queue too; it is emptied each time the event loop wakes, which
    // it does for every batch Qt reads.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, qGuiApp,
                     [] {
                         if (watch().queue)
                             wl_display_dispatch_queue_pending(watch().display, watch().queue);
                     });
}

KeyboardMapping MappingOfKeymap(xkb_keymap *keymap)
{
    KeyboardMapping mapping;
    const xkb_keycode_t first = xkb_keymap_min_keycode(keymap);
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap);
    mapping.minKeycode = int(first);
    mapping.perKeycode = 1;
    for (xkb_keycode_t code = first; code <= last; ++code) {
        const xkb_keysym_t *symbols = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap, code, 0, 0, &symbols);
        mapping.keysyms.push_back(count > 0 ? symbols[0] : 0);
    }
    return mapping;
}

bool ReadCompositorKeyboardMapping(KeyboardMapping &mapping)
{
    Watch &w = watch();
    if (!w.queue)
        return false;
    // A keymap sent since the event loop last woke (a layout switched) is taken first.
    wl_display_dispatch_queue_pending(w.display, w.queue);
    if (!w.keymap)
        return false;
    mapping = MappingOfKeymap(w.keymap);
    return true;
}

bool ActivateWithLastPress(QWindow &owner, QWindow &target)
{
    Watch &w = watch();
    if (!w.queue)
        return false;
    wl_display_dispatch_queue_pending(w.display, w.queue);
    wl_surface *from = surfaceOf(owner);
    // mutter grants the token for the latest press on the surface named in it.
    if (!from || w.pressedOn != from || !gAskWithPress)
        return false;
    return activate(w, from, w.pressSerial, surfaceOf(target));
}

} // namespace tumblo
