// SPDX-License-Identifier: GPL-3.0-or-later
// The program asked to end from outside: a signal (SIGTERM, SIGHUP, SIGINT) or the session ending.
#pragma once

#include <QObject>

#include <functional>

namespace tumblo {

// Work in progress that must not be lost listens to ending(): the record name box takes the name
// as typed, as OK would, before the event loops wind down.
class ProgramEnding : public QObject {
    Q_OBJECT
public:
    static ProgramEnding &instance();

    void announce();
    bool announced() const { return m_announced; }

signals:
    void ending();

private:
    bool m_announced = false;
};

// Catches SIGTERM, SIGHUP and SIGINT from now on: the signal handler writes to a socket pair (the
// only safe thing a handler can do), and the signal waits there for EndOnSignals. Called first
// thing, so that a signal during start-up ends the program as one after it does.
void CatchEndSignals();

// Turns the signals caught into a call of end on the event loop (catching them first if that was
// not done). The game passes a function that announces the end, then quits.
void EndOnSignals(std::function<void()> end);

} // namespace tumblo
