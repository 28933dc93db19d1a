// SPDX-License-Identifier: GPL-3.0-or-later
// Everything between the player's hands and the play window's key handlers.
#pragma once

#include "HeldKeys.h"
#include "KeyRepeatFilter.h"
#include "ScopedCount.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace tumblo {

class Gamepads;
class KeyCarryGuard;

// The keyboard (its repeats told from real releases, a release held back for its grace time) and
// the pads reach the play window here as presses and releases of its keys, each key held until its
// last holder lets go. Input waits while one of the program's own windows is open or still
// winding up or down (a Hold). Keys carried into those windows are the kit's key-carry guard's.
class PlayInput : public QObject {
    Q_OBJECT
public:
    // How long a key release waits for the press that would make it half of a repeat.
    static constexpr int kReleaseGraceMs = 10;

    struct Target {
        std::function<void(std::uint16_t)> press;
        std::function<void(std::uint16_t)> release;
        // A game runs: the pads are read more often.
        std::function<bool()> running;
        // The player has left the window: minimised, or the keyboard gone elsewhere.
        std::function<void()> left;
        // A pad heard is gone; it was the last holder of these keys.
        std::function<void(const std::vector<std::uint16_t> &)> unplugged;
        // Their last holders let go of these keys where the play window did not hear it (a
        // window of the program's own, or while it was not listening); it has them back now.
        std::function<void(const std::vector<std::uint16_t> &)> letGo;
    };

    // Input of window, the play window.
    PlayInput(QWidget &window, Target target);
    ~PlayInput() override;

    // Counts a modal window in progress for as long as it lives. A window has already hidden when
    // its loop hands back, and events can still come before the caller resumes.
    class Hold : ScopedCount {
    public:
        explicit Hold(PlayInput &input) : ScopedCount(input.m_holds) {}
    };

    // No window of the program's own is open or in progress: play input may act now. The one
    // answer for the keyboard, the pads, leaving and taking the keyboard back.
    bool mayAct() const;

    // The play window's key events. A press is refused (false) while play input may not act.
    bool keyPressed(const QKeyEvent &event);
    void keyReleased(const QKeyEvent &event);
    // A release held back is taken as real now (its grace time is over), unless a window of the
    // program's own is open: then it waits for windowClosed().
    void flushRelease();
    // A window of the program's own has closed: a release held back meanwhile gets its grace time,
    // and the keys let go of elsewhere meanwhile are let go of here.
    void windowClosed();
    // Everything held is let go of here: a release held back is real, and no holder, keyboard or
    // pad, is counted any more. The play window's own flags are the caller's.
    void letGoOfEverything();
    // No holder, keyboard or pad, holds these keys any more; their flags are the caller's.
    void forget(const std::vector<std::uint16_t> &keys);

    // Starts reading the pads, after the first paint.
    void startPads();
    // What the pads did while a window was open is read now: the keys a pad unplugged meanwhile
    // alone held, or nothing when none was.
    std::optional<std::vector<std::uint16_t>> unpluggedMeanwhile();

    // Who holds which key.
    const HeldKeys &held() const { return m_held; }
    Gamepads &pads() { return *m_pads; }
    KeyCarryGuard &keyGuard() { return *m_keyGuard; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void filtered(KeyRepeatFilter::Kind kind, int qtKey);
    bool inWindow(const QObject *receiver) const;
    // The pads are heard: they reach no window by the focus, so they wait for the play window to
    // be in front, and play input may act.
    bool padsHeard() const;
    // The keys let go of elsewhere whose last holder that was, handed to the play window.
    void takeKeysBack();

    QWidget &m_window;
    Target m_target;
    int m_holds = 0;
    HeldKeys m_held;
    KeyRepeatFilter m_keys;
    QTimer m_releaseGrace;
    KeyCarryGuard *m_keyGuard = nullptr;
    Gamepads *m_pads = nullptr;
};

} // namespace tumblo
