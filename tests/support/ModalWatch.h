// SPDX-License-Identifier: GPL-3.0-or-later
// Acts on the modal windows a test's code opens, from a poll that keeps running inside their loops.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

namespace tumblo::test {

// onOpen runs once for each modal window as it comes up (again if it is closed and shown anew);
// onPoll, when set, on every poll while one is up, after onOpen for a new one. A parent ends the
// watch with it.
class ModalWatch : public QObject {
public:
    using Act = std::function<void(QWidget *)>;

    explicit ModalWatch(Act onOpen, int pollMs = 5, QObject *parent = nullptr);

    void setOnPoll(Act onPoll) { m_onPoll = std::move(onPoll); }
    // The watch deletes itself after this many polls in a row without a modal window, so one
    // that waits for a window that never comes does not reach into a later test.
    void endAfterIdlePolls(int polls) { m_idleLimit = polls; }
    // No more polls from now; deleted once back in the event loop, after any act under way.
    void end();

private:
    void poll();

    Act m_onOpen;
    Act m_onPoll;
    QTimer m_timer;
    std::vector<QPointer<QWidget>> m_open;
    int m_idlePolls = 0;
    int m_idleLimit = 0;
    bool m_ended = false;
    int m_acting = 0; // acts under way, nested ones included
};

// Acts on each modal window as it opens (act gets the window and closes it), count times.
// Must be set up just before the code that opens them. It stops with context (the test's play
// window), and after attempts polls of 5 ms in a row without a window, so it never reaches into
// a later test. Fewer than count windows by then fails the test.
void AnswerModals(QObject *context, int count, std::function<void(QWidget *)> act,
                  int attempts = 400);
// The same for code that may open fewer windows, or none; allExpected makes it AnswerModals.
void AnswerModalsUpTo(QObject *context, int count, std::function<void(QWidget *)> act,
                      int attempts = 400, bool allExpected = false);
// Accepts whatever modal windows open next.
void AcceptModals(QObject *context, int count);

} // namespace tumblo::test
