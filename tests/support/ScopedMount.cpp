// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScopedMount.h"

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace tumblo::test {

bool ScopedMount::mountTmpfs(const QString &target, const char *size)
{
    const std::string options = std::string("size=") + size;
    return record(target, ::mount("tmpfs", qPrintable(target), "tmpfs", 0, options.c_str()));
}

bool ScopedMount::bindReadOnly(const QString &directory) { return bindOntoItself(directory, MS_RDONLY); }

bool ScopedMount::bindReadWrite(const QString &path) { return bindOntoItself(path, 0); }

void ScopedMount::unmount()
{
    // A plain umount fails while something still uses the mount; the lazy detach then takes it out
    // of the tree at once.
    if (!m_target.isEmpty() && ::umount(qPrintable(m_target)) != 0)
        ::umount2(qPrintable(m_target), MNT_DETACH);
    // Cleared so that the destructor does nothing after an explicit unmount.
    m_target.clear();
}

bool ScopedMount::bindOntoItself(const QString &target, unsigned long readOnly)
{
    const QByteArray path = target.toLocal8Bit();
    if (!record(target, ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr)))
        return false;
    // Linux ignores MS_RDONLY while a bind mount is being made, so read-only is set, or with 0
    // cleared, by a second remount call.
    if (::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | readOnly, nullptr) != 0) {
        // Saved before unmount(), whose own calls may change errno.
        m_error = std::strerror(errno);
        unmount();
        return false;
    }
    return true;
}

bool ScopedMount::record(const QString &target, int result)
{
    if (result != 0) {
        m_error = std::strerror(errno);
        return false;
    }
    // Set only on success, so unmount() leaves a refused target alone.
    m_target = target;
    return true;
}

} // namespace tumblo::test
