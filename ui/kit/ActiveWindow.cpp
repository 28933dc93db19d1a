// SPDX-License-Identifier: GPL-3.0-or-later
// The active window set through the platform's own focus change, which every Qt 6 release has
// under one name or another.
#include "ActiveWindow.h"

#include <QWidget>
#include <QWindow>
#include <QtGlobal>
#include <qpa/qwindowsysteminterface.h>

namespace tumblo {

void SetActiveWindow(QWidget *window)
{
    QWindow *handle = window ? window->window()->windowHandle() : nullptr;
    using Sync = QWindowSystemInterface::SynchronousDelivery;
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    QWindowSystemInterface::handleFocusWindowChanged<Sync>(handle, Qt::ActiveWindowFocusReason);
#else
    QWindowSystemInterface::handleWindowActivated<Sync>(handle, Qt::ActiveWindowFocusReason);
#endif
}

} // namespace tumblo
