// SPDX-License-Identifier: GPL-3.0-or-later
// Soak helper: on each request it forks a writer that writes the two record sets in turn until
// the test kills it, then reports when that writer is gone. Forking spares the start-up of a
// new program for each of the many kills.
#include "RecordFaultsSets.h"
#include "RecordFile.h"
#include "RecordFileTesting.h"

#include <QString>

#include <sys/wait.h>
#include <unistd.h>

namespace {

[[noreturn]] void writeForever(const char *pair)
{
    using namespace tumblo;
    // Start with the set that is not on disk, so that every write changes the file.
    RecordTexts onDisk;
    ReadRecordFile(onDisk);
    const auto sets = faults::sets(pair);
    for (unsigned i = onDisk == sets[0] ? 1 : 0;; ++i) {
        if (!WriteRecordFile(sets[i % 2]))
            ::_exit(3);
    }
}

} // namespace

// Arguments: the program folder, and the pair of sets (see RecordFaultsSets.h).
// Protocol on stdin/stdout: each byte read starts a writer; its pid is sent once it is about to
// write, and its wait status once it has ended.
int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    tumblo::SetRecordDirectoryForTesting(QString::fromLocal8Bit(argv[1]));
    char request = 0;
    while (::read(STDIN_FILENO, &request, 1) == 1) {
        const pid_t pid = ::fork();
        if (pid < 0)
            return 2;
        if (pid == 0) {
            const pid_t self = ::getpid();
            if (::write(STDOUT_FILENO, &self, sizeof self) != sizeof self)
                ::_exit(2);
            writeForever(argv[2]);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (::write(STDOUT_FILENO, &status, sizeof status) != sizeof status)
            return 2;
    }
    return 0;
}
