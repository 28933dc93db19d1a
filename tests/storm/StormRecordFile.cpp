// SPDX-License-Identifier: GPL-3.0-or-later
// The storm's action on the record file: removed, damaged, low, odd, or blocked by a directory.
#include "StormDriver.h"

#include "RecordFile.h"

#include <QDir>
#include <QFile>

namespace tumblo::storm {

void StormDriver::recordFileAction()
{
    const QString path = QDir(m_recordDir.path()).filePath(QStringLiteral("RANKS.INI"));
    switch (m_dice.below(5)) {
    case 0:
        m_log.action("record file", QStringLiteral("record file removed"));
        QFile::remove(path);
        QDir().rmdir(path);
        break;
    case 1: {
        // Low records, so that the next game that scores beats one and asks for a name.
        m_log.action("record file", QStringLiteral("record file with low records"));
        QDir().rmdir(path);
        WriteRecordFile({QByteArray::number(m_dice.below(3)), "low",
                         QByteArray::number(m_dice.below(30)), ""});
        break;
    }
    case 2: {
        static const QByteArray numbers[] = {"", "abc", "-1", "2147483647", "99999999999", " 7"};
        m_log.action("record file", QStringLiteral("record file with odd numbers"));
        QDir().rmdir(path);
        WriteRecordFile({m_dice.pick(numbers), "odd", m_dice.pick(numbers), "\xff\xff"});
        break;
    }
    case 3: {
        m_log.action("record file", QStringLiteral("record file of random bytes"));
        QDir().rmdir(path);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            QByteArray bytes(m_dice.below(200), '\0');
            for (char &b : bytes)
                b = char(m_dice.below(256));
            file.write(bytes);
        }
        break;
    }
    default:
        // A directory where the file should be, beside the program and in the player's data
        // folder (which the driver keeps inside the record directory): it can be neither read
        // nor written.
        m_log.action("record file", QStringLiteral("record file blocked by a directory"));
        QFile::remove(path);
        QDir().mkpath(path);
        QDir().mkpath(QDir(m_recordDir.path()).filePath(QStringLiteral("data/tumblo/RANKS.INI")));
        break;
    }
}

} // namespace tumblo::storm
