// SPDX-License-Identifier: GPL-3.0-or-later
// Font mapping onto the Noto CJK families that the setup installs.
#include "Fonts.h"

#include <QApplication>
#include <QStringList>

namespace tumblo {

QFont uiFont(Face face, int pixelHeight, Weight weight)
{
    QFont font;
    switch (face) {
    case Face::Song:
        font.setFamilies(QStringList{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
        font.setStyleHint(QFont::Serif);
        break;
    case Face::System:
    case Face::Hei:
        font.setFamilies(QStringList{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC")});
        font.setStyleHint(QFont::SansSerif);
        break;
    }
    font.setPixelSize(pixelHeight);
    font.setBold(weight == Weight::Bold);
    return font;
}

void InstallProgramFonts()
{
    QFont font = QApplication::font();
    font.setFamilies(QStringList{QStringLiteral("Noto Sans CJK SC")});
    font.setStyleHint(QFont::SansSerif);
    // Without a class name this also drops the platform's per-class fonts (menus, message boxes).
    QApplication::setFont(font);
}

} // namespace tumblo
