// SPDX-License-Identifier: GPL-3.0-or-later
// A window built the first time something reaches it.
#pragma once

#include <functional>
#include <memory>

namespace tumblo {

// Nothing is built until get(); from then on the same window is kept until reset() or the end.
// build is called where the window's class is complete, so holders need only declare it.
template <typename Window>
class FirstUse {
public:
    using Builder = std::function<std::unique_ptr<Window>()>;
    explicit FirstUse(Builder build) : m_build(std::move(build)) {}
    FirstUse(const FirstUse &) = delete;
    FirstUse &operator=(const FirstUse &) = delete;

    Window *get()
    {
        if (!m_window)
            m_window = m_build();
        return m_window.get();
    }
    Window &operator*() { return *get(); }
    Window *operator->() { return get(); }
    // The window if it has been built; never builds it.
    Window *built() const { return m_window.get(); }
    void reset() { m_window.reset(); }

private:
    Builder m_build;
    std::unique_ptr<Window> m_window;
};

} // namespace tumblo
