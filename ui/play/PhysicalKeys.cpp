// The keyboard mapping read from the X server, and the P key looked up in it.
#include "PhysicalKeys.h"

#include "KeyCodes.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>
#include <cstdlib>

#if defined(TUMBLO_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#define TUMBLO_READ_X_MAPPING 1
#endif

namespace tumblo {
namespace {

constexpr std::uint32_t kKeysymP = 0x70; // XK_p

#ifdef TUMBLO_READ_X_MAPPING
// Read afresh each time: the player may switch layouts while the game runs, and only presses of
// keys that gave no Latin letter come here.
bool readMapping(KeyboardMapping &mapping)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *reply = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, quint8(count)),
        nullptr);
    if (!reply)
        return false;
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(reply);
    const int length = xcb_get_keyboard_mapping_keysyms_length(reply);
    mapping.minKeycode = setup->min_keycode;
    mapping.perKeycode = reply->keysyms_per_keycode;
    mapping.keysyms.assign(keysyms, keysyms + length);
    std::free(reply);
    return true;
}
#else
bool readMapping(KeyboardMapping &) { return false; }
#endif

} // namespace

bool KeycodeIsP(const KeyboardMapping &mapping, std::uint32_t keycode)
{
    if (mapping.perKeycode <= 0)
        return false;
    const auto firstSymbol = [&mapping](std::uint32_t code) -> std::uint32_t {
        const std::size_t at = std::size_t(code - std::uint32_t(mapping.minKeycode))
                               * std::size_t(mapping.perKeycode);
        return code >= std::uint32_t(mapping.minKeycode) && at < mapping.keysyms.size()
                   ? mapping.keysyms[at]
                   : 0;
    };
    if (firstSymbol(keycode) == kKeysymP)
        return true;
    const std::uint32_t last = std::uint32_t(mapping.minKeycode)
                               + std::uint32_t(mapping.keysyms.size() / std::size_t(mapping.perKeycode));
    for (std::uint32_t code = std::uint32_t(mapping.minKeycode); code < last; ++code)
        if (firstSymbol(code) == kKeysymP)
            return false;
    return keycode == kStandardPKeycode;
}

int PlayKeyOf(const QKeyEvent &event)
{
    const int key = event.key();
    const bool latinLetter = key >= Qt::Key_A && key <= Qt::Key_Z;
    if (VirtualKeyOf(key) != 0 || latinLetter || event.nativeScanCode() == 0)
        return key;
    KeyboardMapping mapping;
    if (readMapping(mapping) && KeycodeIsP(mapping, event.nativeScanCode()))
        return Qt::Key_P;
    return key;
}

} // namespace tumblo
