// SPDX-License-Identifier: GPL-3.0-or-later
// Closing modal dialogs by button, key and close box from a single-shot timer.
#include "DialogDriver.h"

#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

QString CloseByName(CloseBy way)
{
    switch (way) {
    case CloseBy::OkButton: return QStringLiteral("OkButton");
    case CloseBy::EnterKey: return QStringLiteral("EnterKey");
    case CloseBy::CancelButton: return QStringLiteral("CancelButton");
    case CloseBy::EscKey: return QStringLiteral("EscKey");
    case CloseBy::CloseBox: return QStringLiteral("CloseBox");
    }
    return {};
}

void AnswerWhenOpen(QDialog &dialog, QPushButton &ok, QPushButton &cancel, CloseBy way,
                    std::function<void()> work)
{
    QTimer::singleShot(0, &dialog, [&dialog, &ok, &cancel, way, work] {
        if (work)
            work();
        // Keys go where the player's keys would: to the widget with the focus.
        QWidget *focus = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
        switch (way) {
        case CloseBy::OkButton: ok.click(); break;
        case CloseBy::EnterKey: QTest::keyClick(focus, Qt::Key_Return); break;
        case CloseBy::CancelButton: cancel.click(); break;
        case CloseBy::EscKey: QTest::keyClick(focus, Qt::Key_Escape); break;
        case CloseBy::CloseBox: dialog.windowHandle()->close(); break;
        }
        // A way that failed to close fails the test rather than hanging the suite.
        if (dialog.isVisible()) {
            ADD_FAILURE() << "still open after " << CloseByName(way).toStdString();
            QTimer::singleShot(0, &dialog, [&dialog] { dialog.done(-1); });
        }
    });
}

bool IsCentredOnScreen(const QDialog &dialog)
{
    const QPoint centre = dialog.screen()->geometry().center();
    const QPoint middle = dialog.frameGeometry().center();
    return (centre - middle).manhattanLength() <= 2;
}

QWidget *NextTabStop(QWidget *widget)
{
    QWidget *next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}
