// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's activation handed on to the modal window that blocks it.
#include "ModalToFront.h"

#include "WaylandCalls.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace tumblo {

ModalToFront::ModalToFront(QWidget *mainWindow) : QObject(mainWindow), m_main(mainWindow)
{
    mainWindow->installEventFilter(this);
    WatchInput();
}

bool ModalToFront::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::WindowActivate || watched != m_main)
        return false;
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == m_main || modal->isHidden())
        return false;
    // After the activation has been dealt with, and only if the same window still blocks.
    QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(modal)] {
        if (!window || window != QApplication::activeModalWidget() || window->isHidden()
            || !m_main || !m_main->isActiveWindow())
            return;
        if (window->isMinimized())
            window->showNormal();
        window->raise();
        // The click that activated the main window is the press the compositor honours.
        if (!m_main->windowHandle() || !window->windowHandle()
            || !ActivateWithLastPress(*m_main->windowHandle(), *window->windowHandle()))
            window->activateWindow();
    });
    return false;
}

} // namespace tumblo
