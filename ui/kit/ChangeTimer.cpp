// The change-only timer over a precise Qt timer.
#include "ChangeTimer.h"

namespace tumblo {

ChangeTimer::ChangeTimer(int intervalMs, bool enabled, QObject *parent)
    : QObject(parent), m_interval(intervalMs), m_enabled(enabled)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ChangeTimer::timeout);
    if (enabled)
        m_timer.start();
}

void ChangeTimer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled)
        m_timer.start();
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

} // namespace tumblo
