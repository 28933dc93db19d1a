// Fixed dialog frames and centring.
#include "DialogFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tumblo {

void SetUpFixedDialog(QWidget &dialog, const QString &caption, QSize client)
{
    dialog.setWindowTitle(caption);
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    dialog.setFixedSize(client);
}

void CentreOnScreen(QWidget &window)
{
    QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Before the first show the frame is not known yet; the client area stands in for it.
    const QRect frame = window.frameGeometry();
    const QPoint centre = screen->geometry().center();
    window.move(centre.x() - frame.width() / 2, centre.y() - frame.height() / 2);
}

} // namespace tumblo
