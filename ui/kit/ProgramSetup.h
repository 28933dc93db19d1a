// SPDX-License-Identifier: GPL-3.0-or-later
// What every program that runs the game's windows sets up around its application object: the
// game, the screenshot tool, the bench and the test programs, so that all of them look alike.
#pragma once

#include <QTranslator>

namespace tumblo {

// For as long as the application lives: the game's fonts and glyph forms, the name it goes by,
// its desktop entry, and Qt's own buttons and dialogs in Chinese like the rest of the game.
// Create it right after the application object.
class ProgramSetup {
public:
    ProgramSetup();
    ProgramSetup(const ProgramSetup &) = delete;
    ProgramSetup &operator=(const ProgramSetup &) = delete;

private:
    QTranslator m_qtTexts;
};

} // namespace tumblo
