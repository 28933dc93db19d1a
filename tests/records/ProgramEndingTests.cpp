// SPDX-License-Identifier: GPL-3.0-or-later
// A program ended by a signal while the record name box is open keeps the name typed so far.
#include "Gbk.h"
#include "ProgramEnding.h"
#include "RecordName.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace tumblo {
namespace {

TEST(ProgramEnding, ASignalTakesTheNameAsTypedAsOkWould)
{
    bool ended = false;
    EndOnSignals([&] {
        ended = true;
        ProgramEnding::instance().announce();
        // A box the announcement left open is cancelled, so the fault shows as the wrong name.
        if (QWidget *open = QApplication::activeModalWidget())
            QTimer::singleShot(0, open, [open] { open->close(); });
    });
    // Once the box is up, a name is typed and the program is told to end: a real signal, taken
    // by the handler and passed to the event loop.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!box)
            return;
        watch.stop();
        box->findChild<QLineEdit *>()->setText(QStringLiteral("小明"));
        std::raise(SIGTERM);
    });
    watch.start();
    EXPECT_EQ(AskRecordName(ToGbk(QStringLiteral("佚名")), nullptr), ToGbk(QStringLiteral("小明")));
    EXPECT_TRUE(ended);
    EXPECT_TRUE(ProgramEnding::instance().announced());
}

} // namespace
} // namespace tumblo
