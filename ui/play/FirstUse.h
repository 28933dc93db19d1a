// A window built the first time something reaches it, and the play window's handle on one.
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

// What the play window holds of a window it opens: empty, or one that builds on first use.
template <typename Window>
class WindowRef {
public:
    WindowRef() = default;
    WindowRef(FirstUse<Window> &window) : m_window(&window) {}

    explicit operator bool() const { return m_window != nullptr; }
    Window &operator*() const { return **m_window; }
    Window *operator->() const { return m_window->get(); }
    Window *built() const { return m_window ? m_window->built() : nullptr; }

private:
    FirstUse<Window> *m_window = nullptr;
};

} // namespace tumblo
