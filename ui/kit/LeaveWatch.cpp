// SPDX-License-Identifier: GPL-3.0-or-later
// The window's state and activation changes, and the application's, that count as leaving.
#include "LeaveWatch.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace tumblo {

LeaveWatch::LeaveWatch(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive && m_window && !m_window->isHidden())
                    emit left();
            });
}

bool LeaveWatch::eventFilter(QObject *watched, QEvent *event)
{
    // Every event to the window comes here, paints included: the type first.
    const QEvent::Type type = event->type();
    if (type != QEvent::WindowStateChange && type != QEvent::WindowDeactivate)
        return false;
    // A window being hidden or destroyed is not left by the player.
    if (watched != m_window || m_window->isHidden())
        return false;
    if (type == QEvent::WindowStateChange && m_window->isMinimized())
        emit left();
    // The active window is already the new one: none means another program has the keyboard.
    if (type == QEvent::WindowDeactivate && !QApplication::activeWindow())
        emit left();
    return false;
}

} // namespace tumblo
