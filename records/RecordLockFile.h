// SPDX-License-Identifier: GPL-3.0-or-later
// The lock file beside the record file: written and read in the form of Qt's QLockFile, so that
// every copy of the game shares it, but never opened in a way that could wait or follow a link.
#pragma once

#include <QByteArray>
#include <QString>

namespace tumblo {

class RecordLockFile
{
public:
    enum class Take {
        Held,
        Busy,     // a running copy holds it, or it just went
        Unusable, // something there that can never be taken over
        NoRoom    // it could not be made (a full disk)
    };

    explicit RecordLockFile(const QString &path) : m_path(path) {}
    RecordLockFile(const RecordLockFile &) = delete;
    RecordLockFile &operator=(const RecordLockFile &) = delete;
    // Gives the lock back: its file goes.
    ~RecordLockFile();

    // Makes the lock file; one left by a copy that no longer runs is removed first.
    Take tryTake();
    bool held() const { return m_fd >= 0; }

    // What a lock file of this process holds: process id, program name, host name, machine id
    // and boot id, one a line.
    static QByteArray contents();

private:
    Take takeOver();

    QString m_path;
    int m_fd = -1;
};

} // namespace tumblo
