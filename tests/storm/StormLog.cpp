// SPDX-License-Identifier: GPL-3.0-or-later
// The storm's counters and log tail.
#include "StormLog.h"

namespace tumblo::storm {

// Counts each action in total and by kind, numbers it from 1 and keeps it in the full list, then
// passes the same line to note, which drops the oldest tail line beyond kTail.
void StormLog::action(const std::string &kind, const QString &detail)
{
    ++m_actions;
    ++m_kinds[kind];
    m_all.push_back(QStringLiteral("#%1 %2").arg(m_actions).arg(detail));
    note(m_all.back());
}

void StormLog::note(const QString &detail)
{
    m_tail.push_back(detail);
    if (m_tail.size() > kTail)
        m_tail.pop_front();
}

QString StormLog::tail() const
{
    QString text;
    for (const QString &line : m_tail)
        text += QStringLiteral("  ") + line + u'\n';
    return text;
}

} // namespace tumblo::storm
