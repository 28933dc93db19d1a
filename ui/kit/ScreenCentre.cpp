// SPDX-License-Identifier: GPL-3.0-or-later
// One centring formula for every window of the game.
#include "ScreenCentre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tumblo {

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
    window.move(area.x() + CentredOrigin(area.width(), outer.width()),
                area.y() + CentredOrigin(area.height(), outer.height()));
}

void CentreOnScreen(QWidget &window)
{
    CentreOnScreen(window, window.frameGeometry().size());
}

} // namespace tumblo
