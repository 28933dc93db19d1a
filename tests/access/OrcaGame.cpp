// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted game for a screen reader run: start, pause, continue, a level rise, the end of the
// game, the name box and the records, each a few seconds apart, on the real windows.
#include "AppWindows.h"
#include "Fonts.h"
#include "KeyCodes.h"
#include "RecordFileTesting.h"
#include "TAboutBox.h"
#include "TForm1.h"

#include <QApplication>
#include <QDialog>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <functional>
#include <vector>

using namespace tumblo;

namespace {

constexpr int kPauseMs = 3000;

void tap(TForm1 &form, std::uint16_t key)
{
    std::uint16_t down = key;
    form.FormOnKeyDown(down);
    std::uint16_t up = key;
    form.FormOnKeyUp(up);
}

void note(const char *what)
{
    std::printf("GAME: %s\n", what);
    std::fflush(stdout);
}

// Steps the piece down until it locks.
void dropPiece(TForm1 &form)
{
    for (int i = 0; i < 40 && form.game.GameOver == 0; ++i) {
        const Byte before = form.game.PieceY;
        form.Timer1Timer();
        if (form.game.PieceY <= before)
            return;
    }
}

// Fills the well's cells that the falling piece leaves free, from row top down, all but the
// first column, so no row is full.
void fillWell(Game &g, int top)
{
    for (int r = top; r <= kBottomWellRow; ++r)
        for (int c = kLeftWellCol + 1; c <= kRightWellCol; ++c)
            if (g.Board.at(r, c) == 0) {
                g.Board.at(r, c) = 1;
                g.SettledBoard.at(r, c) = 1;
            }
}

// Answers the modal window in front, if any.
void answerModal()
{
    if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        dialog->accept();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallProgramFonts();
    QApplication::setApplicationName(QStringLiteral("TumbloOrvik版"));
    QApplication::setQuitOnLastWindowClosed(false);
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);
    InitPlayResources();
    // Fresh records of the run's own, so the game's end beats them and the name box opens.
    QTemporaryDir records;
    SetRecordDirectoryForTesting(records.path());

    AppWindows windows;
    TForm1 &form = *windows.Form1;

    const std::vector<std::function<void()>> steps = {
        [&] { note("splash closed"); answerModal(); windows.AboutBox->hide(); form.activateWindow(); },
        [&] { note("P: start"); tap(form, kVkP); },
        [&] { note("P: pause"); tap(form, kVkP); },
        [&] { note("P: continue"); tap(form, kVkP); },
        [&] {
            note("a row cleared: level rise");
            form.game.Lines = 29;
            for (int c = kLeftWellCol; c <= kRightWellCol; ++c) {
                form.game.Board.at(kBottomWellRow, c) = 1;
                form.game.SettledBoard.at(kBottomWellRow, c) = 1;
            }
            dropPiece(form);
        },
        [&] {
            note("the well filled: end of the game");
            fillWell(form.game, kTopWellRow + 4);
            for (int i = 0; i < 200 && form.game.GameOver == 0; ++i)
                form.Timer1Timer();
        },
        [&] { note("name box answered"); answerModal(); },
        [&] { note("records closed"); answerModal(); },
        [&] { note("done"); QApplication::quit(); },
    };
    // Each step in its own turn of the event loop, a few seconds apart, so every window that a
    // step opens has its turn of speech; a step that opens a modal window runs the next ones
    // inside that window's loop.
    for (std::size_t i = 0; i < steps.size(); ++i)
        QTimer::singleShot(static_cast<int>((i + 1) * kPauseMs), &app, steps[i]);
    return app.exec();
}
