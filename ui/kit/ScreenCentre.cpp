// SPDX-License-Identifier: GPL-3.0-or-later
// One centring formula for every window of the game.
#include "ScreenCentre.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace tumblo {

namespace {

// Placed before its frame is known, a window at the top of the screen has its client area there,
// and a manager that keeps the place asked for (openbox) puts the title bar above the screen. Once
// the window is on the screen and its frame known, it is moved down until its title bar is on the
// screen, once.
class TitleBarOnScreen final : public QObject {
public:
    static constexpr char kName[] = "tumblo-title-bar-on-screen";

    TitleBarOnScreen(QWidget &window, int top) : QObject(&window), m_window(window), m_top(top)
    {
        setObjectName(QLatin1String(kName));
        window.installEventFilter(this);
        // Placed while it is shown (a dialog's opening).
        if (QWindow *handle = window.windowHandle())
            handle->installEventFilter(this);
    }
    void setTop(int top) { m_top = top; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The native window exists once the widget is shown; it is exposed once framed and mapped.
        if (watched == &m_window && event->type() == QEvent::Show && m_window.windowHandle())
            m_window.windowHandle()->installEventFilter(this);
        const bool exposed = watched == m_window.windowHandle() && event->type() == QEvent::Expose
                             && m_window.windowHandle()->isExposed();
        const bool moved = watched == &m_window && event->type() == QEvent::Move;
        if ((!exposed && !moved) || m_window.frameGeometry().top() == m_window.geometry().top())
            return false; // not framed yet
        m_window.removeEventFilter(this);
        if (QWindow *handle = m_window.windowHandle())
            handle->removeEventFilter(this);
        deleteLater();
        const QRect frame = m_window.frameGeometry();
        if (frame.top() < m_top)
            m_window.move(frame.left(), m_top);
        return false;
    }

private:
    QWidget &m_window;
    int m_top;
};

} // namespace

int CentredOrigin(int screenSide, int windowSide)
{
    // Trunc: toward zero, so a screen one pixel too small still gives 0.
    return static_cast<int>((screenSide - windowSide) * 0.5);
}

void CentreOnScreen(QWidget &window, QSize outer)
{
    const QWidget *owner = window.parentWidget() ? window.parentWidget() : &window;
    QScreen *screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const int centredTop = area.y() + CentredOrigin(area.height(), outer.height());
    // A window taller than the screen (a large scale factor) keeps its title bar on the screen,
    // below any panel at its top, where the player can reach it to move the window.
    const int top = screen->availableGeometry().y();
    window.move(area.x() + CentredOrigin(area.width(), outer.width()), std::max(centredTop, top));
    if (centredTop >= top)
        return;
    // Found by its name: without a meta-object of its own, a search by type would find any child.
    if (QObject *watch = window.findChild<QObject *>(QLatin1String(TitleBarOnScreen::kName),
                                                      Qt::FindDirectChildrenOnly))
        static_cast<TitleBarOnScreen *>(watch)->setTop(top);
    else
        new TitleBarOnScreen(window, top);
}

void CentreOnScreen(QWidget &window)
{
    CentreOnScreen(window, window.frameGeometry().size());
}

} // namespace tumblo
