// The record file's lock: made beside the file the next write will replace.
#include "RecordLock.h"

#include "RecordFile.h"
#include "RecordLocation.h"

#include <QFileInfo>

namespace tumblo {

namespace {

// Long enough for any read-decide-write of another copy, short enough for a player to wait.
constexpr int kWaitMilliseconds = 2000;

} // namespace

RecordLock::RecordLock()
{
    const QString file = RecordFileName();
    if (file.isEmpty())
        return;
    // The player's data folder may not exist before the first write there.
    MakeRecordFolder(QFileInfo(file).path());
    m_lock = std::make_unique<QLockFile>(file + QStringLiteral(".lock"));
    m_held = m_lock->tryLock(kWaitMilliseconds);
    m_busy = !m_held && m_lock->error() == QLockFile::LockFailedError;
}

RecordLock::~RecordLock() = default; // QLockFile removes its file when it held it

} // namespace tumblo
