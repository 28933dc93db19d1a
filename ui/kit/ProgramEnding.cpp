// SPDX-License-Identifier: GPL-3.0-or-later
// Signals taken on the event loop, and the announcement of the program's end.
#include "ProgramEnding.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace tumblo {
namespace {

int gSignalPipe[2] = {-1, -1};

extern "C" void onEndSignal(int)
{
    // The interrupted code may be about to read errno.
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up; nothing else can be done in a handler.
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

ProgramEnding &ProgramEnding::instance()
{
    static ProgramEnding ending;
    return ending;
}

void ProgramEnding::announce()
{
    if (m_announced)
        return;
    m_announced = true;
    emit ending();
}

void CatchEndSignals()
{
    if (gSignalPipe[0] >= 0
        || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gSignalPipe) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

void EndOnSignals(std::function<void()> end)
{
    CatchEndSignals();
    if (gSignalPipe[0] < 0)
        return;
    // A signal that came before is already in the pipe: the notifier fires once the loop runs.
    auto *notifier = new QSocketNotifier(gSignalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [end = std::move(end)] {
        char bytes[16];
        while (::read(gSignalPipe[1], bytes, sizeof bytes) > 0) {
        }
        end();
    });
}

} // namespace tumblo
