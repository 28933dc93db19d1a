// SPDX-License-Identifier: GPL-3.0-or-later
// What the storm did: counts by kind and the tail of the action log, for the summary and for failures.
#pragma once

#include <QString>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace tumblo::storm {

class StormLog {
public:
    static constexpr std::size_t kTail = 60;

    // One action of the given kind; detail goes to the log tail only.
    void action(const std::string &kind, const QString &detail);
    // A line for the tail that is not an action (a modal answer, a program restart).
    void note(const QString &detail);
    void count(const std::string &what) { ++m_other[what]; }

    int actions() const { return m_actions; }
    const std::map<std::string, int> &kinds() const { return m_kinds; }
    const std::map<std::string, int> &other() const { return m_other; }
    // Every action in order, numbered: the same seed gives the same list.
    const std::vector<QString> &all() const { return m_all; }
    QString tail() const;

private:
    int m_actions = 0;
    std::map<std::string, int> m_kinds;
    std::map<std::string, int> m_other;
    std::deque<QString> m_tail;
    std::vector<QString> m_all;
};

} // namespace tumblo::storm
