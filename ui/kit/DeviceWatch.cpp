// SPDX-License-Identifier: GPL-3.0-or-later
// The input device folder watched through inotify, and the kernel's list of input devices read.
#include "DeviceWatch.h"

#include <QFile>
#include <QSocketNotifier>

#include <dirent.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstring>

namespace tumblo {
namespace {

// Button codes of the kernel's input layer: the first of the joystick and of the game pad range.
constexpr int kBtnJoystick = 0x120;
constexpr int kBtnGamepad = 0x130;

// The key bitmap of an input device: hexadecimal words, the highest first.
bool hasKeyBit(const QByteArray &bitmap, int bit)
{
    const QList<QByteArray> words = bitmap.trimmed().split(' ');
    const int bitsPerWord = sizeof(long) * CHAR_BIT;
    const int index = words.size() - 1 - bit / bitsPerWord;
    if (index < 0)
        return false;
    bool ok = false;
    const qulonglong word = words.at(index).toULongLong(&ok, 16);
    return ok && ((word >> (bit % bitsPerWord)) & 1u) != 0;
}

} // namespace

DeviceWatch::DeviceWatch(QObject *parent, const QByteArray &folder)
    : QObject(parent), m_folder(folder)
{
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DeviceWatch::readEvents);
    watchFolder();
}

DeviceWatch::~DeviceWatch()
{
    if (m_fd >= 0)
        close(m_fd);
}

void DeviceWatch::watchFolder()
{
    m_folderWatch = inotify_add_watch(m_fd, m_folder.constData(),
                                      IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO);
    // No input devices at all yet (a container, a machine booted without any): wait for the
    // folder to be made.
    if (m_folderWatch < 0) {
        const int slash = m_folder.lastIndexOf('/');
        const QByteArray parent = slash > 0 ? m_folder.left(slash) : QByteArrayLiteral("/");
        inotify_add_watch(m_fd, parent.constData(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
    }
}

void DeviceWatch::readEvents()
{
    alignas(inotify_event) std::array<char, 4096> buffer;
    bool any = false;
    for (;;) {
        const ssize_t n = read(m_fd, buffer.data(), buffer.size());
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer.data() + at);
            if (event->wd == m_folderWatch)
                any = true;
            else if (m_folderWatch < 0 && event->len > 0
                     && m_folder.endsWith('/' + QByteArray(event->name))) {
                watchFolder();
                any = true;
            }
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
    if (any)
        emit changed();
}

namespace {

bool isPad(const QByteArray &device, const QByteArray &sysInput)
{
    QFile key(QFile::decodeName(sysInput + '/' + device + "/capabilities/key"));
    if (!key.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bitmap = key.readAll();
    return hasKeyBit(bitmap, kBtnGamepad) || hasKeyBit(bitmap, kBtnJoystick);
}

// Plain directory reads: name filters would bring in a regular expression engine.
template <typename Fn>
void forEachEntry(const QByteArray &folder, const char *prefix, Fn fn)
{
    DIR *dir = opendir(folder.constData());
    if (!dir)
        return;
    const size_t length = std::strlen(prefix);
    while (const dirent *entry = readdir(dir))
        if (std::strncmp(entry->d_name, prefix, length) == 0 && !fn(QByteArray(entry->d_name)))
            break;
    closedir(dir);
}

} // namespace

bool DeviceWatch::PadPresent(const QByteArray &sysInput)
{
    bool found = false;
    forEachEntry(sysInput, "input", [&](const QByteArray &device) {
        found = isPad(device, sysInput);
        return !found;
    });
    return found;
}

std::vector<DeviceWatch::Pad> DeviceWatch::Pads(const QByteArray &sysInput)
{
    std::vector<Pad> pads;
    forEachEntry(sysInput, "input", [&](const QByteArray &device) {
        if (!isPad(device, sysInput))
            return true;
        Pad pad;
        QFile name(QFile::decodeName(sysInput + '/' + device + "/name"));
        if (name.open(QIODevice::ReadOnly))
            pad.name = name.readAll().trimmed();
        forEachEntry(sysInput + '/' + device, "event", [&](const QByteArray &event) {
            pad.node = "/dev/input/" + event;
            return false;
        });
        pads.push_back(pad);
        return true;
    });
    return pads;
}

} // namespace tumblo
