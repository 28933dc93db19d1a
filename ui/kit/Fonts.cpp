// SPDX-License-Identifier: GPL-3.0-or-later
// Font mapping onto the Noto CJK families that the setup installs.
#include "Fonts.h"

#include <QApplication>
#include <QStringList>
#include <QTextLayout>

#include <clocale>
#include <string>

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

namespace {

// HarfBuzz takes the language of all the text it shapes from the locale's character type, once,
// the first time it shapes anything; under a Japanese, Korean or Traditional Chinese locale the
// CJK face would then draw that region's forms. Shaped first under "C", every text keeps the
// face's own Simplified Chinese forms whatever the locale.
void shapeFirstWithoutALanguage(const QFont &font)
{
    const char *current = std::setlocale(LC_CTYPE, nullptr);
    const std::string kept = current ? current : "C";
    std::setlocale(LC_CTYPE, "C");
    QTextLayout layout(QStringLiteral("真"), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::setlocale(LC_CTYPE, kept.c_str());
}

} // namespace

void InstallProgramFonts()
{
    QFont font = QApplication::font();
    font.setFamilies(QStringList{QStringLiteral("Noto Sans CJK SC")});
    font.setStyleHint(QFont::SansSerif);
    // Without a class name this also drops the platform's per-class fonts (menus, message boxes).
    QApplication::setFont(font);
    shapeFirstWithoutALanguage(font);
}

} // namespace tumblo
