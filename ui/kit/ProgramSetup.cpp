// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramSetup.h"

#include "Fonts.h"

#include <QApplication>
#include <QLibraryInfo>

namespace tumblo {

ProgramSetup::ProgramSetup()
{
    InstallProgramFonts();
    // The title the game goes by. Not the display name: Qt would append it to every window title.
    QApplication::setApplicationName(QStringLiteral("TumbloOrvik版"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tumblo"));
    // The play window's closing ends the program, not the last window's.
    QApplication::setQuitOnLastWindowClosed(false);
    if (m_qtTexts.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&m_qtTexts);
}

} // namespace tumblo
