// Program entry: the application, its title and translations, the six windows, the event loop.
#include "AppWindows.h"
#include "Fonts.h"
#include "TAboutBox.h"
#include "TForm1.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

namespace {

// Without a display and with no platform asked for, Qt would abort with a less helpful message.
bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char **argv)
{
    if (!displayAvailable()) {
        std::fputs("tumblo: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                   "To run it without a screen, use: xvfb-run -a build/ui/play/tumblo\n",
                   stderr);
        return 2;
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
    return app.exec();
}
