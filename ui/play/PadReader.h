// SPDX-License-Identifier: GPL-3.0-or-later
// What the game reads from its game controllers: controls going down and up, and pads unplugged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tumblo {

// The controls the game uses, each a holder of its own: a pad's D-pad and stick can both hold Left.
enum class PadControl : std::uint8_t {
    DpadLeft,
    DpadRight,
    DpadDown,
    StickLeft,
    StickRight,
    StickDown,
    South,
    East,
    Start,
};
inline constexpr int kPadControlCount = 9;

struct PadEvent {
    enum class Kind : std::uint8_t { Down, Up, Unplugged };
    Kind kind;
    // Stays the same for as long as the pad is plugged in; not reused for another pad.
    int pad;
    PadControl control; // Down and Up only
};

// A pad held open, and the device node the controller layer reads it from ("" where it has none).
struct PadNode {
    int pad;
    std::string path;
};

// Pads are read only on request: nothing runs between two calls.
class PadReader {
public:
    virtual ~PadReader() = default;
    // Appends, in order, what the pads did since the last call. A pad plugged in is taken up
    // silently; a control held as it comes stays unheard until released and pressed again.
    virtual void read(std::vector<PadEvent> &events) = 0;
    // The pads held open, in no particular order.
    virtual std::vector<PadNode> pads() const = 0;
};

using OpenPadReaderFn = PadReader *(*)();

} // namespace tumblo

// The module's one entry point: a reader over every pad, or null when the controller layer
// cannot start. The caller owns it.
extern "C" __attribute__((visibility("default"))) tumblo::PadReader *tumblo_open_pad_reader();
