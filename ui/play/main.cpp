// Program entry: the application, its title and translations, the six windows, the event loop.
#include "AppWindows.h"
#include "DisplayChoice.h"
#include "Fonts.h"
#include "ProgramEnding.h"
#include "TAboutBox.h"
#include "TForm1.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

int main(int argc, char **argv)
{
    // Qt would abort without a display it can open; one plain line serves the player better.
    const tumblo::DisplayChoice display = tumblo::ChooseDisplay();
    if (!tumblo::ApplyDisplayChoice(display)) {
        std::fputs(display.error.constData(), stderr);
        return 1;
    }
    QApplication app(argc, argv);
    tumblo::InstallProgramFonts();
    // The title the game goes by. Not the display name: Qt would append it to every window title.
    QApplication::setApplicationName(QStringLiteral("TumbloOrvik版"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tumblo"));
    QApplication::setQuitOnLastWindowClosed(false);

    // Qt's own standard buttons and dialogs in Chinese, like the rest of the game.
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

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
