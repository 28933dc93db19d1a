// SPDX-License-Identifier: GPL-3.0-or-later
// The main window activated while a modal window of its own is open hands the activation on.
#include "ModalToFront.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace tumblo;

namespace {

// Runs inside the dialog's modal loop once it is up, then closes it.
void whileModal(QDialog &dialog, const std::function<void()> &check)
{
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }));
        check();
        dialog.reject();
    });
    dialog.exec();
}

} // namespace

TEST(ModalToFront, ActivatingTheMainWindowBringsTheModalOneBack)
{
    struct Case {
        const char *name;
        bool minimised; // the modal window was minimised before the main one is activated
    };
    for (const Case c : {Case{"behind the main window", false}, Case{"minimised", true}}) {
        SCOPED_TRACE(c.name);
        QWidget main;
        new ModalToFront(&main);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        QDialog dialog(&main);
        whileModal(dialog, [&] {
            if (c.minimised)
                dialog.showMinimized();
            main.activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return QApplication::activeWindow() == &dialog && !dialog.isMinimized();
            })) << "the modal window stays out of reach";
        });
    }
}

TEST(ModalToFront, WithoutAModalWindowTheMainWindowKeepsTheActivation)
{
    QWidget main;
    new ModalToFront(&main);
    main.show();
    QDialog modeless(&main);
    modeless.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&modeless));
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeWindow(), &main);
}
