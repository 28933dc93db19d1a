// A timer whose setters act only on a change: enabling starts a full interval, a new interval restarts it.
#pragma once

#include <QObject>
#include <QTimer>

namespace tumblo {

class ChangeTimer : public QObject {
    Q_OBJECT
public:
    explicit ChangeTimer(int intervalMs, bool enabled, QObject *parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    int interval() const { return m_interval; }
    // Milliseconds to the next tick; -1 when disabled.
    int remainingTime() const { return m_timer.remainingTime(); }

    // Setting the state or the interval it already has does nothing and leaves the count running.
    void setEnabled(bool enabled);
    void setInterval(int ms);

signals:
    void timeout();

private:
    QTimer m_timer;
    int m_interval;
    bool m_enabled;
};

} // namespace tumblo
