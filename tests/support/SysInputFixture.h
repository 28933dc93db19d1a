// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the kernel's input device list (/sys/class/input) holding the devices a test names.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tumblo::test {

struct SysInputDevice {
    const char *name;
    // capabilities/key as the kernel writes it: hexadecimal words, the highest first.
    const char *keyBits;
    // The event node's name ("event7"); none where empty.
    const char *event = "";
};

class SysInputFixture {
public:
    // Lists the device as the next inputN; false where the files could not be written.
    bool add(const SysInputDevice &device)
    {
        QDir root(m_dir.path());
        const QString input = QStringLiteral("input%1").arg(m_count++);
        if (!m_dir.isValid() || !root.mkpath(input + QStringLiteral("/capabilities")))
            return false;
        if (*device.event != '\0' && !root.mkpath(input + '/' + QLatin1String(device.event)))
            return false;
        return write(input + QStringLiteral("/name"), device.name)
               && write(input + QStringLiteral("/capabilities/key"), device.keyBits);
    }
    QByteArray path() const { return QFile::encodeName(m_dir.path()); }

private:
    bool write(const QString &file, const char *line)
    {
        QFile out(m_dir.filePath(file));
        return out.open(QIODevice::WriteOnly) && out.write(QByteArray(line) + '\n') > 0;
    }

    QTemporaryDir m_dir;
    int m_count = 0;
};

} // namespace tumblo::test
