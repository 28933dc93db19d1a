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

// Turns SIGTERM, SIGHUP and SIGINT into a call of end on the event loop, through a socket pair
// written by the signal handler (the only safe thing a handler can do). The game passes a function
// that announces the end, then quits.
void EndOnSignals(std::function<void()> end);

} // namespace tumblo
