// SPDX-License-Identifier: GPL-3.0-or-later
// The other copy of the game in the record copies tests: one record action through the game's
// own code on the given program folder (the player's data folder comes from XDG_DATA_HOME).
//   check <set> <rows> <score> <name>  the record check of an ended game, the name box answered
//   delete                             the records window's delete, answered Yes
//   lock                               holds the record lock, says "locked", waits for stdin to close
//   lockstate                          tries the record lock as a change does, says what came of it
#include "CheckRecord.h"
#include "GlyphButton.h"
#include "ModalAnswers.h"
#include "ProgramSetup.h"
#include "RecordFileTesting.h"
#include "RecordLock.h"
#include "TForm3.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstring>

namespace {

// "held", "unlocked", "busy" or "unusable <lock file>".
int tellLockState(const QString &folder)
{
    using namespace tumblo;
    SetRecordDirectoryForTesting(folder);
    const RecordLock lock;
    static const char *const names[] = {"held", "unlocked", "busy", "unusable"};
    std::printf("%s", names[int(lock.state())]);
    if (lock.state() == LockState::Unusable)
        std::printf(" %s", qPrintable(lock.lockFileName()));
    std::puts("");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace tumblo;
    if (argc == 3 && std::strcmp(argv[2], "lockstate") == 0) {
        // No windows: it may run as another user, who has no desktop.
        QCoreApplication app(argc, argv);
        return tellLockState(app.arguments().at(1));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Set up as the game is, so the lock is tried with the name the game writes into it.
    const ProgramSetup setup;
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 2;
    SetRecordDirectoryForTesting(args[0]);
    const QString action = args[1];

    if (action == u"lock") {
        const RecordLock lock;
        std::puts(lock.held() ? "locked" : "not locked");
        std::fflush(stdout);
        for (char c; std::fread(&c, 1, 1, stdin) == 1;) {
        }
        return 0;
    }

    TForm3 Form3;
    test::ModalAnswers answers;
    if (action == u"check" && args.size() == 6) {
        answers.then(test::typeName(args[5])).then(test::closeRecords());
        CheckRecord(args[2], args[3].toInt(), args[4].toInt(), Form3);
    } else if (action == u"delete") {
        Form3.show();
        answers.then(test::pressButton(QMessageBox::Yes));
        Form3.BitBtn2->click();
    } else {
        return 2;
    }
    std::puts(qPrintable(answers.seen.join(u'\n')));
    return answers.unexpected == 0 ? 0 : 1;
}
