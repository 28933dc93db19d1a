// SPDX-License-Identifier: GPL-3.0-or-later
// Tells when the player leaves a main window: minimised, or the keyboard gone to another program.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tumblo {

// left() comes when the window is minimised, when the application loses the keyboard, and when
// the window loses it while no window of the application takes it over. It can come more than
// once for one leave; whether a window of the program's own is open is for the receiver to judge.
class LeaveWatch : public QObject {
    Q_OBJECT
public:
    explicit LeaveWatch(QWidget *window);

signals:
    void left();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
};

} // namespace tumblo
