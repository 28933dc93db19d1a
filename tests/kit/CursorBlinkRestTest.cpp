// SPDX-License-Identifier: GPL-3.0-or-later
// A text cursor blinks after a key, a click or the focus, and rests once the player has left it alone.
#include "CursorBlinkRest.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace tumblo;

namespace {

bool hasTimer(QObject *object)
{
    return !QAbstractEventDispatcher::instance()->registeredTimers(object).isEmpty();
}

// Whether the field's cursor has a blink timer running.
bool blinking(const QLineEdit &field)
{
    for (QObject *object : field.findChildren<QObject *>())
        if (hasTimer(object))
            return true;
    return false;
}

} // namespace

TEST(CursorBlinkRest, StopsTheBlinkOnceLeftAloneAndBringsItBackOnAKeyOrClick)
{
    const int flashMs = QApplication::cursorFlashTime();
    ASSERT_GT(flashMs, 0);
    QWidget window;
    auto *field = new QLineEdit(&window);
    auto *button = new QPushButton(QStringLiteral("OK"), &window);
    new QVBoxLayout(&window);
    window.layout()->addWidget(field);
    window.layout()->addWidget(button);
    {
        CursorBlinkRest rest(nullptr, 50);
        window.show();
        window.activateWindow();
        field->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 5000));
        EXPECT_TRUE(blinking(*field));
        EXPECT_TRUE(QTest::qWaitFor([&] { return rest.resting(); }, 10000));
        EXPECT_FALSE(blinking(*field));
        EXPECT_EQ(QApplication::cursorFlashTime(), 0);

        QTest::keyClick(field, Qt::Key_A);
        EXPECT_FALSE(rest.resting());
        EXPECT_TRUE(blinking(*field));
        EXPECT_TRUE(QTest::qWaitFor([&] { return rest.resting(); }, 10000));

        // The focus on a button: nothing blinks, and nothing waits to stop it.
        QTest::mouseClick(button, Qt::LeftButton);
        button->setFocus();
        EXPECT_FALSE(rest.resting());
        EXPECT_FALSE(blinking(*field));
        QTest::qWait(100);
        EXPECT_FALSE(rest.resting());
        EXPECT_FALSE(hasTimer(&rest));
        field->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return rest.resting(); }, 10000));
    }
    // Gone, it leaves the blink as it found it.
    EXPECT_EQ(QApplication::cursorFlashTime(), flashMs);
}
