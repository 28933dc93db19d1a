// SPDX-License-Identifier: GPL-3.0-or-later
// Reading one script line into a checked command; nothing here touches the game.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace replay {

enum class Verb { Rand, Enabled, StartLevel, StartRows, ChosenSet, NewGame, Step, Shift, Cw, Ccw, Next, Level, Dump };

struct Command {
    Verb verb = Verb::Dump;
    std::vector<double> reals; // rand
    std::vector<int> ints;     // every other command's numbers
};

// The outcome of reading one line: a command, nothing (blank or comment), or an error reason.
struct ParsedLine {
    enum class Kind { Command, Nothing, Error } kind = Kind::Nothing;
    Command command;
    std::string error;
};

ParsedLine ParseLine(std::string_view line);

} // namespace replay
