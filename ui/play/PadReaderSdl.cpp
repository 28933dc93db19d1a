// SPDX-License-Identifier: GPL-3.0-or-later
// The pad reader over SDL's game-controller layer, built as a module loaded only once it is needed.
#include "PadReader.h"

#include <SDL.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tumblo {
namespace {

// A stick pushed past half way holds its direction until it comes back under three eighths: pads
// whose sticks report 256 steps without fuzz would otherwise chatter when held near half way.
constexpr int kStickPushed = 16384;
constexpr int kStickLetGo = 12288;

bool stickHeld(bool held, int push) { return push >= (held ? kStickLetGo : kStickPushed); }

std::optional<PadControl> controlOfButton(Uint8 button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadControl::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadControl::DpadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadControl::DpadDown;
    case SDL_CONTROLLER_BUTTON_A: return PadControl::South;
    case SDL_CONTROLLER_BUTTON_B: return PadControl::East;
    case SDL_CONTROLLER_BUTTON_START: return PadControl::Start;
    default: return std::nullopt;
    }
}

class SdlPadReader final : public PadReader {
public:
    SdlPadReader() = default;
    SdlPadReader(const SdlPadReader &) = delete;
    SdlPadReader &operator=(const SdlPadReader &) = delete;

    bool start()
    {
        // Ctrl+C and the like stay the program's. SDL has no window to judge focus by: the game
        // decides itself when the pads are heard.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // Every pad through its kernel driver's event node, which reports changes only and so can
        // be waited on; a raw HID node streams reports whether anything moves or not. Set in the
        // environment, SDL_JOYSTICK_HIDAPI=1 still wins, and such pads are read by the clock.
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        return SDL_Init(SDL_INIT_GAMECONTROLLER) == 0;
    }

    ~SdlPadReader() override
    {
        for (auto &[id, pad] : m_pads)
            SDL_GameControllerClose(pad.controller);
        SDL_Quit();
    }

    void read(std::vector<PadEvent> &events) override
    {
        m_batch.clear();
        SDL_Event polled;
        while (SDL_PollEvent(&polled) != 0)
            m_batch.push_back(polled);
        // SDL lets go of every control of a pad being removed just before telling of it:
        // unplugging is no release, and a Start let go of that way would pause or continue.
        std::set<SDL_JoystickID> removed;
        for (const SDL_Event &e : m_batch)
            if (e.type == SDL_CONTROLLERDEVICEREMOVED)
                removed.insert(e.cdevice.which);
        for (const SDL_Event &e : m_batch) {
            const bool control = e.type == SDL_CONTROLLERBUTTONDOWN
                                 || e.type == SDL_CONTROLLERBUTTONUP;
            if ((control && removed.count(e.cbutton.which) != 0)
                || (e.type == SDL_CONTROLLERAXISMOTION && removed.count(e.caxis.which) != 0))
                continue;
            switch (e.type) {
            // The event's device index may name another pad by now: every pad listed is looked at.
            case SDL_CONTROLLERDEVICEADDED: openAll(); break;
            case SDL_CONTROLLERDEVICEREMOVED: closed(e.cdevice.which, events); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (m_pads.count(e.cbutton.which) != 0) {
                    if (const auto control = controlOfButton(e.cbutton.button))
                        events.push_back({e.type == SDL_CONTROLLERBUTTONDOWN ? PadEvent::Kind::Down
                                                                             : PadEvent::Kind::Up,
                                          e.cbutton.which, *control});
                }
                break;
            case SDL_CONTROLLERAXISMOTION: moved(e.caxis, events); break;
            default: break;
            }
        }
    }

    std::vector<PadNode> pads() const override
    {
        std::vector<PadNode> nodes;
        for (const auto &[id, pad] : m_pads) {
            const char *path = SDL_GameControllerPath(pad.controller);
            nodes.push_back({id, path ? path : ""});
        }
        return nodes;
    }

private:
    struct Pad {
        SDL_GameController *controller = nullptr;
        bool stickLeft = false;
        bool stickRight = false;
        bool stickDown = false;
    };

    // Opens, by instance id, every game controller listed that is not held yet. The list changes
    // only while events are polled, so an index names the same pad from lookup to opening.
    void openAll()
    {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
            if (id < 0 || m_pads.count(id) != 0 || !SDL_IsGameController(i))
                continue;
            SDL_GameController *controller = SDL_GameControllerOpen(i);
            if (!controller)
                continue;
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) != id) {
                SDL_GameControllerClose(controller);
                continue;
            }
            m_pads[id].controller = controller;
        }
    }

    void closed(SDL_JoystickID id, std::vector<PadEvent> &events)
    {
        const auto it = m_pads.find(id);
        if (it == m_pads.end())
            return;
        SDL_GameControllerClose(it->second.controller);
        m_pads.erase(it);
        events.push_back({PadEvent::Kind::Unplugged, id, PadControl::Start});
    }

    static void change(bool &held, bool now, int pad, PadControl control,
                       std::vector<PadEvent> &events)
    {
        if (held == now)
            return;
        held = now;
        events.push_back({now ? PadEvent::Kind::Down : PadEvent::Kind::Up, pad, control});
    }

    void moved(const SDL_ControllerAxisEvent &axis, std::vector<PadEvent> &events)
    {
        const auto it = m_pads.find(axis.which);
        if (it == m_pads.end())
            return;
        Pad &pad = it->second;
        const int value = axis.value;
        if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            change(pad.stickLeft, stickHeld(pad.stickLeft, -value), axis.which,
                   PadControl::StickLeft, events);
            change(pad.stickRight, stickHeld(pad.stickRight, value), axis.which,
                   PadControl::StickRight, events);
        } else if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            // Down is positive; the stick pushed up does nothing.
            change(pad.stickDown, stickHeld(pad.stickDown, value), axis.which,
                   PadControl::StickDown, events);
        }
    }

    std::map<SDL_JoystickID, Pad> m_pads;
    std::vector<SDL_Event> m_batch;
};

} // namespace
} // namespace tumblo

extern "C" tumblo::PadReader *tumblo_open_pad_reader()
{
    auto *reader = new tumblo::SdlPadReader;
    if (reader->start())
        return reader;
    delete reader;
    return nullptr;
}
