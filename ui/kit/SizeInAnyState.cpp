// SPDX-License-Identifier: GPL-3.0-or-later
// The native window's maximum lifted for every fixed-size window on Wayland.
#include "SizeInAnyState.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace tumblo {

namespace {

const QSize kNoMaximum(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

bool isFixed(const QWidget &window)
{
    return window.minimumSize() == window.maximumSize();
}

bool inSizedState(const QWindow &window)
{
    return window.windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

} // namespace

SizeInAnyState::SizeInAnyState(QObject *parent) : QObject(parent)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qApp->installEventFilter(this);
}

bool SizeInAnyState::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Resize && type != QEvent::LayoutRequest)
        return false;
    auto *window = qobject_cast<QWidget *>(watched);
    if (!window || !window->isWindow() || !window->windowHandle() || !isFixed(*window))
        return false;
    // The widget hands its own limits to the native window whenever they change; the show event
    // comes before the window is mapped.
    if (window->windowHandle()->maximumSize() != kNoMaximum)
        window->windowHandle()->setMaximumSize(kNoMaximum);
    // Out of the compositor's states (an edge dragged, a tile left), the window takes its own
    // size again, once the configure at hand has been dealt with.
    if (type == QEvent::Resize && window->size() != window->maximumSize()
        && !inSizedState(*window->windowHandle())) {
        QTimer::singleShot(0, window, [window] {
            if (window->size() != window->maximumSize() && isFixed(*window)
                && window->windowHandle() && !inSizedState(*window->windowHandle()))
                window->resize(window->maximumSize());
        });
    }
    return false;
}

} // namespace tumblo
