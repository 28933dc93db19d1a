// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps a key that is down when one of the program's windows opens from acting on that window.
#pragma once

#include "ScopedCount.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

class QKeyEvent;
class QWidget;

namespace tumblo {

// An application-wide event filter. When a window other than the main one opens, the keys then
// down are remembered for it: their repeats (RepeatPair.h) and their release are swallowed there,
// and only a new press acts. Releases that Qt drops for a window blocked by a modal one never
// reach the filter, so a key can be thought down when it is not; its next press, being no
// repeat, acts. While a QuietOpening lives, a window that opens by itself also swallows every key
// press during its first kQuietMs on screen. Mouse input is never touched, nor are the main
// window's keys.
class KeyCarryGuard : public QObject {
    Q_OBJECT
public:
    static constexpr int kQuietMs = 300;

    // A key, by its physical key where the platform gives one: the symbol can change while it is
    // held (a modifier, a layout switch), the key cannot. 0 for none.
    using KeyId = std::uint32_t;
    static KeyId keyId(const QKeyEvent &event);

    struct Release {
        KeyId key;
        std::uint64_t timestamp;
    };
    // The keyboard as the program's record of held keys has it; none of it once the program has
    // lost the keyboard.
    struct Keyboard {
        // The keys down now anywhere in the program, flagged repeats not counted.
        std::function<std::set<KeyId>()> down;
        // The last key event when it was a release.
        std::function<std::optional<Release>()> lastRelease;
    };

    // Installs itself on the application until destroyed.
    KeyCarryGuard(QWidget *mainWindow, Keyboard keyboard, QObject *parent);
    ~KeyCarryGuard() override;

    // Marks the windows that open while it lives, unless one of them opens over another.
    class QuietOpening : ScopedCount {
    public:
        explicit QuietOpening(KeyCarryGuard &guard) : ScopedCount(guard.m_quietDepth) {}
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Carried {
        KeyId key;
        // Its release has come; a press with this timestamp is still the keyboard's repeat.
        std::optional<std::uint64_t> releasedAt;
    };
    struct Window {
        QPointer<QWidget> widget;
        std::vector<Carried> carried;
        QElapsedTimer shown;
        bool quiet = false;
    };

    void windowOpened(QWidget *window);
    void windowClosed(QWidget *window);
    Window *windowFor(QObject *receiver);
    bool seenBefore(const QEvent *event, QObject *receiver) const;
    // Whether the window keeps the press out; changes nothing (a shortcut's look-ahead asks too).
    bool swallowsPress(const Window &window, const QKeyEvent &event) const;
    // The press as it happens: the same answer, and the window's carried keys brought up to date.
    bool takePress(Window &window, const QKeyEvent &event);
    bool handleKey(QObject *receiver, QKeyEvent &event);

    QPointer<QWidget> m_main;
    std::vector<Window> m_windows;
    Keyboard m_keyboard;
    // The event last handled and where, so that its way up the parents is not counted again.
    const QEvent *m_lastEvent = nullptr;
    QPointer<QObject> m_lastReceiver;
    struct {
        int type = 0;
        int key = 0;
        std::uint64_t timestamp = 0;
    } m_lastSeen;
    int m_quietDepth = 0;
};

} // namespace tumblo
