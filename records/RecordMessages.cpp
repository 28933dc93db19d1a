// Message boxes shared by the records dialog and the record check.
#include "RecordMessages.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

namespace tumblo {

void ShowWarning(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("警告"), text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    // Timers and other events still run while the caller waits here for the box to close.
    box.exec();
}

bool AskYesNo(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setWindowModality(Qt::ApplicationModal);
    // Escape or closing the box counts as No, so only an explicit Yes gives true.
    return box.exec() == QMessageBox::Yes;
}

void CentreOnScreen(QWidget &window)
{
    QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // Uses the window's present size, so size it first: 400x300 on a 1920x1080 screen at the
    // origin moves to (959-200, 539-150), or (759, 389).
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

} // namespace tumblo
