// The pad reader over SDL's game-controller layer, built as a module loaded only once it is needed.
#include "PadReader.h"

#include <SDL.h>

#include <map>
#include <optional>
#include <set>

namespace tumblo {
namespace {

// A stick pushed past half way holds its direction.
constexpr int kStickHalf = 16384;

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
            case SDL_CONTROLLERDEVICEADDED: opened(e.cdevice.which); break;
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

    int padCount() const override { return static_cast<int>(m_pads.size()); }

private:
    struct Pad {
        SDL_GameController *controller = nullptr;
        bool stickLeft = false;
        bool stickRight = false;
        bool stickDown = false;
    };

    void opened(int deviceIndex)
    {
        SDL_GameController *controller = SDL_GameControllerOpen(deviceIndex);
        if (!controller)
            return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (m_pads.count(id) != 0) {
            // Opened already: SDL counts the second opening, which the close must match.
            SDL_GameControllerClose(controller);
            return;
        }
        m_pads[id].controller = controller;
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
        if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            change(pad.stickLeft, axis.value <= -kStickHalf, axis.which, PadControl::StickLeft, events);
            change(pad.stickRight, axis.value >= kStickHalf, axis.which, PadControl::StickRight,
                   events);
        } else if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            // Down is positive; the stick pushed up does nothing.
            change(pad.stickDown, axis.value >= kStickHalf, axis.which, PadControl::StickDown, events);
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
