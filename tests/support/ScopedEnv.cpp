// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScopedEnv.h"

namespace tumblo::test {

// The old state is read before the body changes it. The name is kept as a pointer, so its text
// must outlive this object.
ScopedEnv::ScopedEnv(const char *name, const QByteArray &value)
    : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
{
    qputenv(name, value);
}

ScopedEnv::ScopedEnv(const char *name)
    : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
{
    qunsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    // qgetenv gives an empty value for an unset variable too; the flag tells the two apart.
    if (m_wasSet)
        qputenv(m_name, m_old);
    else
        qunsetenv(m_name);
}

} // namespace tumblo::test
