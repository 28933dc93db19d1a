// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the kernel's input device list (/sys/class/input) holding the devices a test names.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <cstdint>
#include <vector>

namespace tumblo::test {

struct SysInputDevice {
    const char *name;
    // capabilities/key as the kernel writes it for a 64-bit program: hexadecimal words, the highest
    // first. The fixture writes it at the width of this program's words (see kernelWords).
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
               && write(input + QStringLiteral("/capabilities/key"), kernelWords(device.keyBits));
    }
    QByteArray path() const { return QFile::encodeName(m_dir.path()); }

    // 64-bit words ("7cdb000000000000 0") as the kernel shows them to this program: a 32-bit
    // program gets each split in two, high half first, with leading zero words left out
    // ("7cdb0000 0 0"), as a 32-bit kernel writes them. Empty where a word is not hexadecimal.
    static QByteArray kernelWords(const char *words64)
    {
        if constexpr (sizeof(long) * CHAR_BIT == 64)
            return words64;
        std::vector<std::uint32_t> words;
        for (const QByteArray &text : QByteArray(words64).trimmed().split(' ')) {
            bool ok = false;
            const std::uint64_t word = text.toULongLong(&ok, 16);
            if (!ok)
                return {};
            words.push_back(std::uint32_t(word >> 32));
            words.push_back(std::uint32_t(word));
        }
        size_t first = 0;
        while (first + 1 < words.size() && words[first] == 0)
            ++first;
        QByteArray out;
        for (size_t i = first; i < words.size(); ++i)
            out += (i > first ? " " : "") + QByteArray::number(words[i], 16);
        return out;
    }

private:
    bool write(const QString &file, const QByteArray &line)
    {
        QFile out(m_dir.filePath(file));
        return out.open(QIODevice::WriteOnly) && out.write(line + '\n') > 0;
    }

    QTemporaryDir m_dir;
    int m_count = 0;
};

} // namespace tumblo::test
