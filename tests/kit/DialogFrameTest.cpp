// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog frame: every way of closing runs the close handler, Esc takes the cancel path, and
// each opening is centred on the screen with its focus and its show handler.
#include "DialogFrame.h"
#include "ScreenCentre.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace tumblo;

namespace {

// Counts what the frame runs; OK accepts, the cancel button rejects.
class Probe final : public FramedDialog {
public:
    Probe(QWidget *owner, bool escClicksCancel)
        : FramedDialog(QStringLiteral("probe"), QSize(201, 101), owner)
    {
        ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        cancel = new QPushButton(QStringLiteral("Cancel"), this);
        cancel->move(100, 0);
        connect(cancel, &QPushButton::clicked, this, [this] {
            ++cancelClicks;
            reject();
        });
        edit = new QLineEdit(this);
        edit->move(0, 50);
        setOpeningFocus(ok);
        if (escClicksCancel)
            setCancelButton(cancel);
    }

    void FormShow() override { ++shows; }
    void FormClose() override
    {
        ++closes;
        upWhenClosed = isVisible();
    }

    QPushButton *ok;
    QPushButton *cancel;
    QLineEdit *edit;
    int shows = 0;
    int closes = 0;
    int cancelClicks = 0;
    bool upWhenClosed = false;
};

// Opens the dialog modally and runs act inside its loop; a dialog still open after it is closed
// so that the test fails instead of hanging.
int execAndDo(Probe &dialog, const std::function<void()> &act)
{
    QTimer::singleShot(0, &dialog, [&] {
        act();
        if (dialog.isVisible()) {
            ADD_FAILURE() << "still open";
            dialog.done(-1);
        }
    });
    return dialog.exec();
}

} // namespace

TEST(FramedDialog, EveryCloseRunsTheCloseHandlerOnceWhileUp)
{
    struct Case {
        const char *name;
        bool escClicksCancel;
        std::function<void(Probe &)> close;
        int result;
        int cancelClicks;
    };
    const auto key = [](Qt::Key k) { return [k](Probe &d) { QTest::keyClick(d.focusWidget(), k); }; };
    const Case cases[] = {
        {"OK button", true, [](Probe &d) { d.ok->click(); }, QDialog::Accepted, 0},
        {"Enter", true, key(Qt::Key_Return), QDialog::Accepted, 0},
        {"cancel button", true, [](Probe &d) { d.cancel->click(); }, QDialog::Rejected, 1},
        {"Esc, on the cancel button's path", true, key(Qt::Key_Escape), QDialog::Rejected, 1},
        {"Esc, without a cancel button", false, key(Qt::Key_Escape), QDialog::Rejected, 0},
        // What the close box, Alt+F4 and the window manager all send.
        {"close request", true, [](Probe &d) { d.windowHandle()->close(); }, QDialog::Rejected, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        Probe dialog(&owner, c.escClicksCancel);
        EXPECT_EQ(execAndDo(dialog, [&] { c.close(dialog); }), c.result);
        EXPECT_EQ(dialog.closes, 1);
        EXPECT_TRUE(dialog.upWhenClosed);
        EXPECT_EQ(dialog.cancelClicks, c.cancelClicks);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(FramedDialog, EachOpeningIsCentredOnTheScreenWithItsFocus)
{
    // An owner in a corner: the dialog goes to the middle of the screen, not over its owner.
    QWidget owner;
    owner.setGeometry(0, 0, 120, 80);
    owner.show();
    Probe dialog(&owner, true);
    EXPECT_EQ(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint, Qt::WindowFlags());
    EXPECT_EQ(dialog.size(), QSize(201, 101));
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        execAndDo(dialog, [&] {
            const QRect area = dialog.screen()->geometry();
            const QRect frame = dialog.frameGeometry();
            EXPECT_EQ(frame.topLeft(), area.topLeft() + QPoint(CentredOrigin(area.width(), frame.width()),
                                                               CentredOrigin(area.height(), frame.height())));
            EXPECT_EQ(dialog.focusWidget(), dialog.ok);
            EXPECT_EQ(dialog.shows, opening);
            // Moved and left on another control: the next opening starts afresh.
            dialog.edit->setFocus();
            dialog.move(5, 5);
            dialog.ok->click();
        });
    }
}
