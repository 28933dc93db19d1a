// SPDX-License-Identifier: GPL-3.0-or-later
// Child-process running of the driver and a small strict JSON reader for its lines.
#include "Replay.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifndef ENGINE_REPLAY_PATH
#error "ENGINE_REPLAY_PATH must name the engine-replay binary"
#endif

// Runs the driver binary once per script with its three standard streams tied to temporary files,
// and rewrites JSON text into one fixed form for comparing. RunReplay writes the script, spawns
// the child, waits for it, then reads both output files back into an Outcome. Canonical and Fields
// each build a Reader over one line, take a value or an object from it, and then call end() so
// that leftover text is an error. The Reader is recursive: value() picks a parser by the first
// character, and objects and arrays call back into value().
extern char **environ;

namespace replaytest {
namespace {

// Creates the file and returns its name. mkstemp overwrites the X's in place and leaves an empty
// file behind, so the name stays taken after the descriptor is closed and the caller has to remove
// it.
std::string TempPath(const char *tag)
{
    const char *dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/replay-" + tag + "-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0)
        throw std::runtime_error("cannot make a temporary file");
    close(fd);
    return path;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Holds a reference to the text, not a copy, so the string must outlive the reader. m_i is the
// next unread character, and each parser leaves it just past what it consumed.
class Reader {
public:
    explicit Reader(const std::string &text) : m_s(text) {}

    std::string value()
    {
        space();
        if (m_i >= m_s.size())
            fail("value expected");
        const char c = m_s[m_i];
        if (c == '{')
            return object();
        if (c == '[')
            return array();
        if (c == '"')
            return string();
        return number();
    }

    std::map<std::string, std::string> fields()
    {
        std::map<std::string, std::string> out;
        space();
        expect('{');
        space();
        if (peek() == '}') {
            ++m_i;
            return out;
        }
        for (;;) {
            space();
            const std::string key = string();
            space();
            expect(':');
            if (!out.emplace(key, value()).second)
                fail("repeated key " + key);
            space();
            if (peek() == ',') {
                ++m_i;
                continue;
            }
            expect('}');
            return out;
        }
    }

    // space() skips blanks and tabs but not line ends, so a carriage return left on the line is
    // rejected here.
    void end()
    {
        space();
        if (m_i != m_s.size())
            fail("text after the object");
    }

private:
    [[noreturn]] void fail(const std::string &why) const { throw std::runtime_error("bad JSON (" + why + "): " + m_s); }
    // Gives NUL at the end of the text, so expect() fails there without a bounds check of its own.
    char peek() const { return m_i < m_s.size() ? m_s[m_i] : '\0'; }
    void space()
    {
        while (m_i < m_s.size() && (m_s[m_i] == ' ' || m_s[m_i] == '\t'))
            ++m_i;
    }
    void expect(char c)
    {
        if (peek() != c)
            fail(std::string("expected ") + c);
        ++m_i;
    }

    // Turns {"b": 1, "a": 2} into {"a":2,"b":1}. Nested values are already canonical when they
    // come out of fields().
    std::string object()
    {
        std::string s = "{";
        bool first = true;
        for (const auto &[key, val] : fields()) {
            s += (first ? "\"" : ",\"") + key.substr(1, key.size() - 2) + "\":" + val;
            first = false;
        }
        return s + "}";
    }

    std::string array()
    {
        expect('[');
        std::string s = "[";
        space();
        if (peek() == ']') {
            ++m_i;
            return s + "]";
        }
        for (;;) {
            s += value();
            space();
            if (peek() == ',') {
                ++m_i;
                s += ',';
                continue;
            }
            expect(']');
            return s + "]";
        }
    }

    // Keeps the quotes; decodes the simple escapes and \u00XX so "a" and "\u0061" agree.
    std::string string()
    {
        expect('"');
        std::string s = "\"";
        while (peek() != '"') {
            // peek() also returns NUL for a real NUL byte, so the index decides whether the text
            // has run out; a real one falls to the control character test below.
            if (m_i >= m_s.size())
                fail("unterminated string");
            char c = m_s[m_i++];
            if (static_cast<unsigned char>(c) < 0x20)
                fail("raw control character in a string");
            if (c == '\\') {
                const char e = m_s.at(m_i++);
                if (e == 'u') {
                    const unsigned code = std::stoul(m_s.substr(m_i, 4), nullptr, 16);
                    m_i += 4;
                    if (code >= 0x80)
                        fail("\\u escapes beyond ASCII are not expected here");
                    c = static_cast<char>(code);
                } else {
                    c = e == 'n' ? '\n' : e == 't' ? '\t' : e;
                }
                if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(c));
                    s += buf;
                    continue;
                }
            }
            s += c;
        }
        ++m_i;
        return s + "\"";
    }

    // Integers only: every number the driver prints is one.
    std::string number()
    {
        const std::size_t start = m_i;
        if (peek() == '-')
            ++m_i;
        while (peek() >= '0' && peek() <= '9')
            ++m_i;
        // Words such as true also end up here, since value() sends whatever it does not recognise
        // to number().
        if (m_i == start || (m_i == start + 1 && m_s[start] == '-'))
            fail("number expected");
        // The round trip through an integer drops spelling differences: -0 comes out as 0.
        return std::to_string(std::stoll(m_s.substr(start, m_i - start)));
    }

    const std::string &m_s;
    std::size_t m_i = 0;
};

} // namespace

Outcome RunReplay(const std::string &script)
{
    const std::string in = TempPath("in"), out = TempPath("out"), err = TempPath("err");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the child opens it.
    std::ofstream(in, std::ios::binary) << script;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    // No O_CREAT is needed because TempPath has already made the file. Using files instead of
    // pipes means the child cannot block on a full pipe while the parent waits.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_TRUNC, 0);
    char *argv[] = {const_cast<char *>(ENGINE_REPLAY_PATH), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, ENGINE_REPLAY_PATH, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);

    Outcome outcome;
    int status = 0;
    // A failed spawn or a child killed by a signal leaves the status at -1.
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        outcome.status = WEXITSTATUS(status);
    std::istringstream lines(ReadAll(out));
    for (std::string line; std::getline(lines, line);)
        outcome.lines.push_back(line);
    outcome.err = ReadAll(err);
    std::remove(in.c_str());
    std::remove(out.c_str());
    std::remove(err.c_str());
    return outcome;
}

Outcome RunReplay(const std::vector<std::string> &script)
{
    std::string text;
    for (const std::string &line : script)
        text += line + "\n";
    return RunReplay(text);
}

std::string Canonical(const std::string &jsonLine)
{
    Reader reader(jsonLine);
    std::string s = reader.value();
    reader.end();
    return s;
}

// The outer quotes are cut from the keys but not from string values, so {"op":"x"} gives op mapped
// to "x" with its quotes. Nested objects and arrays stay as canonical text.
std::map<std::string, std::string> Fields(const std::string &jsonLine)
{
    Reader reader(jsonLine);
    auto fields = reader.fields();
    reader.end();
    std::map<std::string, std::string> unquoted;
    for (auto &[key, val] : fields)
        unquoted.emplace(key.substr(1, key.size() - 2), val);
    return unquoted;
}

} // namespace replaytest
