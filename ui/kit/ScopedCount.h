// SPDX-License-Identifier: GPL-3.0-or-later
// A count raised for as long as a scope lives.
#pragma once

namespace tumblo {

// Counts the scopes in progress that share the count: one up while this lives.
class ScopedCount {
public:
    explicit ScopedCount(int &count) : m_count(count) { ++m_count; }
    ~ScopedCount() { --m_count; }
    ScopedCount(const ScopedCount &) = delete;
    ScopedCount &operator=(const ScopedCount &) = delete;

private:
    int &m_count;
};

} // namespace tumblo
