// SPDX-License-Identifier: GPL-3.0-or-later
// An environment variable set (or unset) for one scope.
#pragma once

#include <QByteArray>

namespace tumblo::test {

// Sets an environment variable for one scope and puts back what was there (unset included).
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value);
    // Unsets it.
    explicit ScopedEnv(const char *name);
    Q_DISABLE_COPY_MOVE(ScopedEnv)
    ~ScopedEnv();

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_old;
};

} // namespace tumblo::test
