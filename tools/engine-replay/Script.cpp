// SPDX-License-Identifier: GPL-3.0-or-later
// Script lines: splitting into words, the command table and strict number reading.
#include "Script.h"

#include <cstdlib>
#include <optional>

namespace replay {
namespace {

struct Spec {
    std::string_view name;
    Verb verb;
    int count;     // numbers the command takes; -1 for one or more
    bool real;     // numbers are reals 0 <= R < 1 (rand) rather than integers
    int low, high; // range of each integer
};

constexpr Spec kCommands[] = {
    {"rand", Verb::Rand, -1, true, 0, 0},
    {"enabled", Verb::Enabled, 25, false, 0, 255},
    {"startlevel", Verb::StartLevel, 1, false, 1, 9},
    {"startrows", Verb::StartRows, 1, false, 0, 20},
    {"chosenset", Verb::ChosenSet, 3, false, 0, 1},
    {"newgame", Verb::NewGame, 0, false, 0, 0},
    {"step", Verb::Step, 0, false, 0, 0},
    {"shift", Verb::Shift, 2, false, 0, 1},
    {"cw", Verb::Cw, 0, false, 0, 0},
    {"ccw", Verb::Ccw, 0, false, 0, 0},
    {"next", Verb::Next, 1, false, 1, 25},
    {"level", Verb::Level, 1, false, 1, 9},
    {"dump", Verb::Dump, 0, false, 0, 0},
};

std::vector<std::string_view> SplitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Quoted(std::string_view word) { return "\"" + std::string(word) + "\""; }

// An optionally signed run of decimal digits; values beyond the int range saturate, so they
// are reported as out of range rather than wrapped.
std::optional<long long> ReadInteger(std::string_view word)
{
    std::size_t i = (!word.empty() && (word[0] == '-' || word[0] == '+')) ? 1 : 0;
    if (i == word.size())
        return std::nullopt;
    long long value = 0;
    for (; i < word.size(); ++i) {
        if (!IsDigit(word[i]))
            return std::nullopt;
        value = value > 1'000'000'000'000LL ? value : value * 10 + (word[i] - '0');
    }
    return word[0] == '-' ? -value : value;
}

// A decimal real: [sign] digits [. digits] [e|E [sign] digits], with a digit in the mantissa.
// Only this form goes to strtod, so "inf", "nan" and hexadecimal never slip through.
std::optional<double> ReadReal(std::string_view word)
{
    std::size_t i = 0;
    if (i < word.size() && (word[i] == '-' || word[i] == '+'))
        ++i;
    std::size_t digits = 0;
    while (i < word.size() && IsDigit(word[i]))
        ++i, ++digits;
    if (i < word.size() && word[i] == '.') {
        ++i;
        while (i < word.size() && IsDigit(word[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < word.size() && (word[i] == '-' || word[i] == '+'))
            ++i;
        std::size_t expDigits = 0;
        while (i < word.size() && IsDigit(word[i]))
            ++i, ++expDigits;
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != word.size())
        return std::nullopt;
    // strtod rounds correctly to the nearest double; an underflow to zero is still a value.
    const std::string text(word);
    return std::strtod(text.c_str(), nullptr);
}

ParsedLine Error(std::string reason)
{
    ParsedLine parsed;
    parsed.kind = ParsedLine::Kind::Error;
    parsed.error = std::move(reason);
    return parsed;
}

std::string CountText(int n) { return n == 1 ? "1 number" : std::to_string(n) + " numbers"; }

} // namespace

ParsedLine ParseLine(std::string_view line)
{
    const std::vector<std::string_view> words = SplitWords(line);
    if (words.empty() || words[0][0] == '#')
        return {};

    const Spec *spec = nullptr;
    for (const Spec &candidate : kCommands)
        if (candidate.name == words[0])
            spec = &candidate;
    if (spec == nullptr)
        return Error("unknown command " + Quoted(words[0]));

    const int given = static_cast<int>(words.size()) - 1;
    const std::string name = Quoted(spec->name);
    if (spec->count < 0 && given == 0)
        return Error(name + " takes at least 1 number");
    if (spec->count >= 0 && given != spec->count)
        return Error(name + " takes " + (spec->count == 0 ? std::string("no numbers") : CountText(spec->count))
                     + ", not " + std::to_string(given));

    ParsedLine parsed;
    parsed.kind = ParsedLine::Kind::Command;
    parsed.command.verb = spec->verb;
    for (std::size_t w = 1; w < words.size(); ++w) {
        if (spec->real) {
            const std::optional<double> value = ReadReal(words[w]);
            if (!value)
                return Error(Quoted(words[w]) + " is not a number");
            // The range is checked on the double read: a decimal just below 1 that rounds to
            // 1.0 would be a draw the game can never make.
            if (!(*value >= 0.0 && *value < 1.0))
                return Error(Quoted(words[w]) + " is out of range (0 <= R < 1)");
            parsed.command.reals.push_back(*value == 0.0 ? 0.0 : *value); // -0 reads as 0
        } else {
            const std::optional<long long> value = ReadInteger(words[w]);
            if (!value)
                return Error(Quoted(words[w]) + " is not a number");
            if (*value < spec->low || *value > spec->high)
                return Error(Quoted(words[w]) + " is out of range (" + std::to_string(spec->low) + " to "
                             + std::to_string(spec->high) + ")");
            parsed.command.ints.push_back(static_cast<int>(*value));
        }
    }
    if (spec->verb == Verb::Enabled) {
        bool anyOne = false;
        for (int value : parsed.command.ints)
            anyOne = anyOne || value == 1;
        if (!anyOne)
            return Error("\"enabled\" needs at least one type set to exactly 1");
    }
    return parsed;
}

} // namespace replay
