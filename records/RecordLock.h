// The lock that keeps copies of the game from interleaving their changes to the record file.
#pragma once

#include <QLockFile>

#include <memory>

namespace tumblo {

// A QLockFile beside the record file, held from construction to destruction around one
// read-decide-write. A lock left by a process that no longer runs is taken over.
class RecordLock
{
public:
    // Waits up to about 2 s for another copy to finish.
    RecordLock();
    RecordLock(const RecordLock &) = delete;
    RecordLock &operator=(const RecordLock &) = delete;
    ~RecordLock();

    // False when another copy kept the lock for the whole wait: nothing may be written then.
    // Where no lock file can be made (a read-only folder), the work goes on unlocked, as before.
    bool mayWrite() const { return !m_busy; }
    bool held() const { return m_held; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
    bool m_busy = false;
};

} // namespace tumblo
