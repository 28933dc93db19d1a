// Pointer presses and xdg-activation on a queue of our own, beside Qt's on the same connection.
#include "WaylandCalls.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <string>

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
};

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
const wl_pointer_listener kPointerListener = {onEnter, onLeave, onMotion, onButton, onAxis, onFrame,
                                              onAxisSource, onAxisStop, onAxisDiscrete, onAxisValue120};

// A pointer may only be asked of a seat that has one.
void onCapabilities(void *data, wl_seat *seat, uint32_t capabilities)
{
    auto *w = static_cast<Watch *>(data);
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !w->pointer) {
        // Every pointer object of a client gets the same events, whatever window Qt deems blocked.
        w->pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(w->pointer, &kPointerListener, w);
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

} // namespace

void WatchPointerPresses()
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

bool ActivateWithLastPress(QWindow &owner, QWindow &target)
{
    Watch &w = watch();
    if (!w.queue)
        return false;
    wl_display_dispatch_queue_pending(w.display, w.queue);
    wl_surface *from = surfaceOf(owner);
    wl_surface *to = surfaceOf(target);
    // mutter grants the token for the latest press on the surface named in it.
    if (!w.activation || !from || !to || w.pressedOn != from)
        return false;
    auto *token = wl_proxy_marshal_flags(w.activation, kGetToken, &kTokenInterface, 1, 0, nullptr);
    std::string text;
    wl_proxy_add_listener(token, reinterpret_cast<void (**)(void)>(const_cast<TokenListener *>(&kTokenListener)),
                          &text);
    wl_proxy_marshal_flags(token, kSetSerial, nullptr, 1, 0, w.pressSerial, w.seat);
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

} // namespace tumblo
