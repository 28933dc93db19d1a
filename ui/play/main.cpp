// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: the application, its title and translations, the six windows, the event loop.
#include "AppWindows.h"
#include "DisplayChoice.h"
#include "ProgramEnding.h"
#include "ProgramSetup.h"
#include "TAboutBox.h"
#include "TForm1.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // Stopped while still starting, the program ends as it would once up.
    tumblo::CatchEndSignals();
    // Qt would abort without a display it can open; one plain line serves the player better.
    const tumblo::DisplayChoice display = tumblo::ChooseDisplay();
    if (!tumblo::ApplyDisplayChoice(display)) {
        std::fputs(display.error.constData(), stderr);
        return 1;
    }
    QApplication app(argc, argv);
    const tumblo::ProgramSetup setup;
    tumblo::InitPlayResources();
    QApplication::setWindowIcon(tumblo::ProgramWindowIcon());

    tumblo::AppWindows windows;
    QObject::connect(windows.Form1.get(), &tumblo::TForm1::closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // Ended by a signal or by the session: a name being typed for a record is stored first.
    tumblo::EndOnSignals([] {
        tumblo::ProgramEnding::instance().announce();
        QCoreApplication::quit();
    });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [] { tumblo::ProgramEnding::instance().announce(); });
    return app.exec();
}
