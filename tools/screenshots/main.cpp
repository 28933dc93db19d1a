// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshot driver: the real windows, a scripted game and the two dialogs, saved as PNG pictures.
#include "AppWindows.h"
#include "Gbk.h"
#include "PieceSetDialog.h"
#include "ProgramSetup.h"
#include "Random.h"
#include "RecordFile.h"
#include "RecordFileTesting.h"
#include "ScriptedGame.h"
#include "TForm1.h"
#include "TForm3.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// The pictures are small and flat: an indexed palette keeps the files a few kilobytes.
bool savePicture(QWidget &widget, const QString &path)
{
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_Indexed8,
                                                                 Qt::ThresholdDither);
    const bool saved = image.save(path, "PNG", 9);
    std::printf("%s %s (%dx%d)\n", saved ? "saved" : "could not save", qPrintable(path),
                image.width(), image.height());
    return saved;
}

void runFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Opens a modal window through command, lets it settle, saves it, then closes it.
bool saveModal(const std::function<void()> &command, const QString &path)
{
    bool saved = false;
    QTimer::singleShot(300, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            saved = savePicture(*modal, path);
            modal->close();
        }
    });
    command();
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const tumblo::ProgramSetup setup;

    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(outDir);

    // Records in a scratch directory, with two holders, so the records dialog shows names.
    QTemporaryDir recordDir;
    tumblo::SetRecordDirectoryForTesting(recordDir.path());
    tumblo::WriteRecordFile({"57", tumblo::ToGbk(QStringLiteral("张小明")), "18650",
                             tumblo::ToGbk(QStringLiteral("李华"))});

    tumblo::ClockSeededRandom random(20240611);
    bool ok = true;
    {
        tumblo::AppWindows windows(&random);
        tumblo::TForm1 &form = *windows.Form1;
        runFor(200); // the start-up tick builds the well and hides the splash
        if (!form.startupDone())
            form.Timer3Timer();

        form.SpeedButton1Click();
        for (int i = 0; i < 14; ++i)
            form.Timer4Timer(); // the level banner runs out
        if (!tumblo::shots::PlayScriptedGame(form, 34)) {
            std::fputs("the scripted game ended early\n", stderr);
            ok = false;
        }
        std::printf("score %d, rows %d, level %d\n", form.game.Score, form.game.Lines,
                    form.game.Level);
        QCoreApplication::processEvents();
        ok = savePicture(form, outDir + QStringLiteral("/play.png")) && ok;

        ok = saveModal([&] { form.B1Click(); }, outDir + QStringLiteral("/piece-set.png")) && ok;
        ok = saveModal([&] { form.S1Click(); }, outDir + QStringLiteral("/records.png")) && ok;
    }
    tumblo::SetRecordDirectoryForTesting(QString());
    return ok ? 0 : 1;
}
