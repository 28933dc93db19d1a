// SPDX-License-Identifier: GPL-3.0-or-later
// The lock that keeps copies of the game from interleaving their changes to the record file.
#pragma once

#include "RecordFile.h"
#include "RecordLockFile.h"

#include <QString>

#include <functional>
#include <memory>

namespace tumblo {

// How long a change waits for another copy to finish before it gives up.
constexpr int kRecordLockWaitMilliseconds = 10'000;

// Waits for a lock another copy holds: calls settled() now and then until it returns true, and
// returns true then; false when the wait gave up first.
using RecordLockWait = std::function<bool(const std::function<bool()> &settled)>;

// The wait for tools and tests without windows: the calling thread sleeps between tries.
bool WaitForRecordLockBlocking(const std::function<bool()> &settled);

enum class LockState {
    Held,     // taken: the change may go ahead
    Unlocked, // the file cannot be written anyway; its write will fail and say so
    Busy,     // another copy kept it for the whole wait
    Unusable  // something in the lock's place can never be taken over (see lockFileName)
};

// Held from construction to destruction around one read-decide-write. Where the file's folder
// can be written, the lock is a lock file beside the file (see RecordLockFile), so that every
// path to the file meets the same lock; a lock left by a process that no longer runs is taken
// over, and anything in its place that is no regular file is Unusable at once. The file itself is
// also locked while it exists, which is all the lock there is where only the file can be written.
class RecordLock
{
public:
    RecordLock(const RecordPlace &place, const RecordLockWait &wait);
    // At the current place, waiting without a window.
    RecordLock();
    RecordLock(const RecordLock &) = delete;
    RecordLock &operator=(const RecordLock &) = delete;
    ~RecordLock();

    LockState state() const { return m_state; }
    bool mayWrite() const { return m_state == LockState::Held || m_state == LockState::Unlocked; }
    bool held() const { return m_state == LockState::Held; }
    // The lock file, as the player can find it.
    QString lockFileName() const { return m_lockName; }

private:
    LockState tryOnce();
    LockState takeLockFile();
    LockState takeFileLock();
    void removeLeftTemporaries() const;

    QString m_file;
    QString m_lockName;
    std::unique_ptr<RecordLockFile> m_lockFile;
    int m_fd = -1; // the record file, locked
    LockState m_state = LockState::Unlocked;
};

} // namespace tumblo
