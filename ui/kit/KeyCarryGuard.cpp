// SPDX-License-Identifier: GPL-3.0-or-later
// Which keys are down, which windows they were carried into, and which key events those swallow.
#include "KeyCarryGuard.h"

#include "RepeatPair.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace tumblo {
namespace {

// Windows the player answers; menus and tooltips come and go under the keys on purpose.
bool isAnsweredWindow(const QWidget *widget)
{
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet;
}

} // namespace

KeyCarryGuard::KeyCarryGuard(QWidget *mainWindow, Keyboard keyboard, QObject *parent)
    : QObject(parent), m_main(mainWindow), m_keyboard(std::move(keyboard))
{
    qApp->installEventFilter(this);
}

KeyCarryGuard::~KeyCarryGuard() { qApp->removeEventFilter(this); }

KeyCarryGuard::KeyId KeyCarryGuard::keyId(const QKeyEvent &event)
{
    if (event.nativeScanCode() != 0)
        return 0x80000000u | event.nativeScanCode();
    return KeyId(event.key()) & 0x7fffffffu;
}

void KeyCarryGuard::windowOpened(QWidget *window)
{
    windowClosed(window);
    Window entry;
    entry.widget = window;
    const std::set<KeyId> down = m_keyboard.down();
    for (const KeyId key : down)
        entry.carried.push_back({key, std::nullopt});
    // Let go of just now, perhaps only as the first half of a repeat whose press is still to come.
    if (const std::optional<Release> release = m_keyboard.lastRelease();
        release && down.count(release->key) == 0)
        entry.carried.push_back({release->key, release->timestamp});
    // Only a window that opens by itself: one that the player opens from another (the delete
    // question over the records) is answered at once. The new window is not modal yet.
    entry.quiet = m_quietDepth > 0 && !QApplication::activeModalWidget();
    entry.shown.start();
    m_windows.push_back(std::move(entry));
}

void KeyCarryGuard::windowClosed(QWidget *window)
{
    std::erase_if(m_windows, [window](const Window &w) { return !w.widget || w.widget == window; });
}

KeyCarryGuard::Window *KeyCarryGuard::windowFor(QObject *receiver)
{
    const QWidget *window = nullptr;
    if (receiver->isWidgetType()) {
        window = static_cast<QWidget *>(receiver)->window();
    } else if (receiver->isWindowType()) {
        for (const Window &w : m_windows)
            if (w.widget && w.widget->windowHandle() == receiver)
                window = w.widget;
    }
    if (!window || window == m_main)
        return nullptr;
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [window](const Window &w) { return w.widget == window; });
    return it == m_windows.end() ? nullptr : &*it;
}

bool KeyCarryGuard::seenBefore(const QEvent *event, QObject *receiver) const
{
    // A key event goes to the window, then its focus widget, then up the parents until taken.
    if (event != m_lastEvent || !m_lastReceiver || receiver == m_lastReceiver
        || !receiver->isWidgetType())
        return false;
    // One address can serve two events made one after the other on the stack.
    const auto &key = static_cast<const QKeyEvent &>(*event);
    if (key.type() != m_lastSeen.type || key.key() != m_lastSeen.key
        || key.timestamp() != m_lastSeen.timestamp)
        return false;
    const auto *widget = static_cast<QWidget *>(receiver);
    if (m_lastReceiver->isWindowType())
        return widget->window()->windowHandle() == m_lastReceiver;
    return m_lastReceiver->isWidgetType()
           && widget->isAncestorOf(static_cast<QWidget *>(m_lastReceiver.data()));
}

bool KeyCarryGuard::swallowsPress(const Window &window, const QKeyEvent &event) const
{
    const KeyId key = keyId(event);
    const auto it = std::find_if(window.carried.cbegin(), window.carried.cend(),
                                 [key](const Carried &c) { return c.key == key; });
    // A carried key's repeat stays out; a press of it that is no repeat is new (its release went
    // to a window that a modal one blocked), and acts unless the window is still quiet.
    if (it != window.carried.cend() && IsRepeatPress(event.isAutoRepeat(), it->releasedAt, event.timestamp()))
        return true;
    return window.quiet && window.shown.elapsed() < kQuietMs;
}

bool KeyCarryGuard::takePress(Window &window, const QKeyEvent &event)
{
    const bool swallow = swallowsPress(window, event);
    const KeyId key = keyId(event);
    const auto it = std::find_if(window.carried.begin(), window.carried.end(),
                                 [key](const Carried &c) { return c.key == key; });
    if (it != window.carried.end()) {
        if (IsRepeatPress(event.isAutoRepeat(), it->releasedAt, event.timestamp())) {
            it->releasedAt.reset();
            return true;
        }
        window.carried.erase(it);
    }
    // Pressed during the quiet start: its repeats and release stay out of the window too.
    if (swallow)
        window.carried.push_back({key, std::nullopt});
    return swallow;
}

bool KeyCarryGuard::handleKey(QObject *receiver, QKeyEvent &event)
{
    // Let through the first time it was seen, or it would not be going up the parents now.
    if (seenBefore(&event, receiver))
        return false;
    m_lastEvent = &event;
    m_lastReceiver = receiver;
    m_lastSeen = {event.type(), event.key(), event.timestamp()};
    const KeyId key = keyId(event);
    if (key == 0)
        return false;
    Window *window = windowFor(receiver);
    if (!window)
        return false;
    // Another key came between: a release kept as a possible repeat's first half was real.
    std::erase_if(window->carried,
                  [key](const Carried &c) { return c.releasedAt && c.key != key; });
    if (event.type() == QEvent::KeyPress)
        return takePress(*window, event);
    const auto it = std::find_if(window->carried.begin(), window->carried.end(),
                                 [key](const Carried &c) { return c.key == key; });
    if (it == window->carried.end())
        return false;
    it->releasedAt = event.timestamp();
    return true;
}

bool KeyCarryGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
            if (!event->spontaneous() && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && widget != m_main && isAnsweredWindow(widget)) {
                if (event->type() == QEvent::Show)
                    windowOpened(widget);
                else
                    windowClosed(widget);
            }
        }
        return false;
    case QEvent::ShortcutOverride:
        // A swallowed press must not reach a shortcut either.
        if (Window *window = windowFor(watched)) {
            if (swallowsPress(*window, *static_cast<QKeyEvent *>(event))) {
                event->accept();
                return true;
            }
        }
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return handleKey(watched, *static_cast<QKeyEvent *>(event));
    default:
        return false;
    }
}

} // namespace tumblo
