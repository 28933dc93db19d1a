// SPDX-License-Identifier: GPL-3.0-or-later
// The native window's maximum lifted for every fixed-size window on Wayland once it is mapped.
#include "SizeInAnyState.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace tumblo {

namespace {

const QSize kNoMaximum(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
// Set on a window from its first frame of a showing on; a hidden window's next showing maps a
// new surface, which the compositor judges afresh.
const char kMapped[] = "tumbloMapped";

bool isFixed(const QWidget &window)
{
    return window.minimumSize() == window.maximumSize();
}

bool inSizedState(const QWindow &window)
{
    return window.windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

void liftMaximum(QWidget &window)
{
    if (window.windowHandle() && window.windowHandle()->maximumSize() != kNoMaximum)
        window.windowHandle()->setMaximumSize(kNoMaximum);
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
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Expose && type != QEvent::Resize
        && type != QEvent::LayoutRequest)
        return false;
    if (type == QEvent::Expose) {
        // The first frame is drawn and committed while the native window handles this event; the
        // limits sent with a later commit no longer change how the compositor placed the window.
        auto *native = qobject_cast<QWindow *>(watched);
        if (!native || !native->isExposed())
            return false;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->windowHandle() != native || window->property(kMapped).toBool())
                continue;
            window->setProperty(kMapped, true);
            QTimer::singleShot(0, window, [window = QPointer<QWidget>(window)] {
                if (window && window->property(kMapped).toBool() && isFixed(*window))
                    liftMaximum(*window);
            });
        }
        return false;
    }
    auto *window = qobject_cast<QWidget *>(watched);
    if (!window || !window->isWindow() || !window->windowHandle())
        return false;
    if (type == QEvent::Show || type == QEvent::Hide) {
        // The show event comes before the surface is made: it is mapped with the widget's own
        // maximum, which the native window may have lost in an earlier showing.
        window->setProperty(kMapped, false);
        if (type == QEvent::Show && isFixed(*window))
            window->windowHandle()->setMaximumSize(window->maximumSize());
        return false;
    }
    if (!window->property(kMapped).toBool() || !isFixed(*window))
        return false;
    // The widget hands its own limits to the native window whenever they change.
    liftMaximum(*window);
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
