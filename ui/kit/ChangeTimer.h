// SPDX-License-Identifier: GPL-3.0-or-later
// A timer whose setters act only on a change: enabling starts a full interval, a new interval restarts it.
#pragma once

#include <QObject>
#include <QTimer>

namespace tumblo {

// Time from elapsedMs, counted from the start of a timer ticking every intervalMs, to its next
// tick; 0 when one falls due now.
int MsToNextTick(qint64 elapsedMs, int intervalMs);

class ChangeTimer : public QObject {
    Q_OBJECT
public:
    explicit ChangeTimer(int intervalMs, bool enabled, QObject *parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    int interval() const { return m_interval; }
    // Milliseconds to the next tick; -1 while disabled.
    int remainingMs() const { return m_timer.remainingTime(); }

    // Setting the state or the interval it already has does nothing and leaves the count running.
    void setEnabled(bool enabled);
    void setInterval(int ms);
    // Enables it with its first tick firstMs from now and the later ones a full interval apart;
    // does nothing when it is enabled already.
    void setEnabledAfter(int firstMs);

signals:
    void timeout();

private:
    void onTimeout();

    QTimer m_timer;
    int m_interval;
    bool m_enabled;
};

} // namespace tumblo
