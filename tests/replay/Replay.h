// SPDX-License-Identifier: GPL-3.0-or-later
// Running the engine-replay binary on a script, and reading its JSON lines back.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace replaytest {

struct Outcome {
    std::vector<std::string> lines; // standard output, one entry per line
    std::string err;                // standard error
    int status = -1;                // exit status, or -1 when it did not exit normally
};

// Runs the driver with the script (lines joined by "\n") on its standard input.
Outcome RunReplay(const std::string &script);
Outcome RunReplay(const std::vector<std::string> &script);

// One JSON object re-written with sorted keys and no spaces, so lines written with any key
// order or spacing compare as text. Throws std::runtime_error on anything malformed.
std::string Canonical(const std::string &jsonLine);

// A flat view of an object: key -> canonical value text (strings keep their quotes).
std::map<std::string, std::string> Fields(const std::string &jsonLine);

} // namespace replaytest
