// SPDX-License-Identifier: GPL-3.0-or-later
// Runs well-formed script lines through the cross-check model, as the driver would run them.
#include "RulesModel.h"

#include <cstdlib>
#include <sstream>

namespace model {

// Expects lines that are already well formed: numbers are not range-checked, and unknown commands
// are ignored. A missing argument makes args.at throw std::out_of_range, which RunScript does not
// catch.
void Apply(Rules &g, const std::string &line)
{
    std::istringstream in(line);
    std::string cmd;
    if (!(in >> cmd) || cmd[0] == '#')
        return;
    std::vector<std::string> args;
    for (std::string w; in >> w;)
        args.push_back(w);
    auto n = [&](std::size_t i) { return std::atoi(args.at(i).c_str()); };
    if (cmd == "rand") {
        // Appended, so numbers left from earlier rand lines are drawn first.
        for (const std::string &w : args)
            g.queue.push_back(std::strtod(w.c_str(), nullptr));
    } else if (cmd == "enabled") {
        // Types count from 1 and arguments from 0: type 25 reads args[24].
        for (int t = 1; t <= 25; ++t)
            g.PieceTypeEnabled[t] = n(t - 1);
    } else if (cmd == "startlevel") {
        g.StartLevel = n(0);
    } else if (cmd == "startrows") {
        g.StartRows = n(0);
    } else if (cmd == "chosenset") {
        g.ChosenSet = {n(0), n(1), n(2)};
    } else if (cmd == "newgame") {
        g.NewGame();
    } else if (cmd == "step") {
        g.StepDown();
    } else if (cmd == "shift") {
        g.Shift(n(0), n(1));
    } else if (cmd == "cw" || cmd == "ccw") {
        g.Turn(cmd == "cw");
    } else if (cmd == "next") {
        g.CheatNext(n(0));
    } else if (cmd == "level") {
        g.CheatLevel(n(0));
    } else if (cmd == "dump") {
        g.out.push_back(g.Dump());
    }
}

Expected RunScript(const std::vector<std::string> &script)
{
    Rules g;
    Expected e;
    try {
        for (const std::string &line : script)
            Apply(g, line);
    } catch (const RandomQueueEmpty &) {
        // The script ends at the line that ran out of numbers. Since g lives outside the try
        // block, what that line had already put out is still returned.
        e.status = 3;
    }
    e.lines = g.out;
    return e;
}

} // namespace model
