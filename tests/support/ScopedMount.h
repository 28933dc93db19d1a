// SPDX-License-Identifier: GPL-3.0-or-later
// A mount made for one test and always taken down again.
#pragma once

#include <QString>

#include <string>

namespace tumblo::test {

// Tests skip when mounting is refused (not root, no mount namespace of their own).
class ScopedMount
{
public:
    ScopedMount() = default;
    Q_DISABLE_COPY_MOVE(ScopedMount)
    ~ScopedMount() { unmount(); }

    // A tmpfs of the given size (e.g. "64k") on target.
    bool mountTmpfs(const QString &target, const char *size);
    // The directory (or file) itself, made read-only through a bind mount onto itself.
    bool bindReadOnly(const QString &directory);
    // The same, made writable again inside a read-only mount.
    bool bindReadWrite(const QString &path);
    void unmount();

    std::string error() const { return m_error; }

private:
    // flags: MS_RDONLY or 0.
    bool bindOntoItself(const QString &target, unsigned long readOnly);
    bool record(const QString &target, int result);

    QString m_target;
    std::string m_error;
};

} // namespace tumblo::test
