// SPDX-License-Identifier: GPL-3.0-or-later
// The change-only timer over a precise Qt timer.
#include "ChangeTimer.h"

namespace tumblo {

int MsToNextTick(qint64 elapsedMs, int intervalMs)
{
    return static_cast<int>((intervalMs - elapsedMs % intervalMs) % intervalMs);
}

ChangeTimer::ChangeTimer(int intervalMs, bool enabled, QObject *parent)
    : QObject(parent), m_timer(this), m_interval(intervalMs), m_enabled(enabled)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ChangeTimer::onTimeout);
    if (enabled)
        m_timer.start();
}

void ChangeTimer::onTimeout()
{
    // The end of a shortened first interval: full ones from here on.
    if (m_timer.interval() != m_interval)
        m_timer.setInterval(m_interval);
    emit timeout();
}

void ChangeTimer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled)
        m_timer.start(m_interval);
    else
        m_timer.stop();
}

void ChangeTimer::setInterval(int ms)
{
    if (ms == m_interval)
        return;
    m_interval = ms;
    // QTimer::setInterval restarts a running timer, which is what a new interval should do.
    m_timer.setInterval(ms);
}

void ChangeTimer::setEnabledAfter(int firstMs)
{
    if (m_enabled)
        return;
    m_enabled = true;
    m_timer.start(firstMs);
}

} // namespace tumblo
