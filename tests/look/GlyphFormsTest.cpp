// SPDX-License-Identifier: GPL-3.0-or-later
// The game's texts keep their Simplified Chinese glyph forms, and the same pixels, under any locale.
#include "AppWindows.h"
#include "ChildRun.h"
#include "Fonts.h"
#include "Gbk.h"
#include "RecordName.h"
#include "RecordMessages.h"
#include "TForm1.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QLibraryInfo>
#include <QMenu>
#include <QPainter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <clocale>
#include <locale.h>

namespace tumblo::test {
namespace {

// The character whose Japanese form differs visibly from the Chinese one.
const QString kZhen = QStringLiteral("真");

// One glyph drawn with its box at the picture's centre, whichever way its face was found.
QImage draw(const QGlyphRun &run)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRawFont raw = run.rawFont();
    if (!raw.isValid() || run.glyphIndexes().size() != 1)
        return image;
    const QRectF box = raw.boundingRect(run.glyphIndexes().first());
    QGlyphRun placed = run;
    placed.setPositions({QPointF(0, 0)});
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawGlyphRun(QPointF(image.rect().center()) - box.center(), placed);
    return image;
}

// As the game's texts are laid out: the font's family, or the fallback Qt picks for the character.
QImage glyph(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(48);
    QTextLayout layout(kZhen, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return draw(runs.isEmpty() ? QGlyphRun() : runs.first());
}

// The face Qt prefers for the writing system, as it is. Text laid out in a family takes a
// fallback for Han characters chosen by the locale, so the Japanese family alone would give the
// Chinese form under a Chinese locale.
QImage glyph(const char *family, QFontDatabase::WritingSystem system)
{
    QFont font;
    font.setFamilies({QString::fromLatin1(family)});
    font.setPixelSize(48);
    QGlyphRun run;
    run.setRawFont(QRawFont::fromFont(font, system));
    run.setGlyphIndexes(run.rawFont().glyphIndexesForString(kZhen));
    return draw(run);
}

// Grabs the modal window that code opens, then closes it.
void grabModal(const QString &path, const std::function<void()> &code)
{
    QTimer::singleShot(0, [path] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        box->grab().save(path);
        box->close();
    });
    code();
}

// What one locale draws, saved as pictures; run in a child process started under that locale.
TEST(GlyphForms, DISABLED_RenderTexts)
{
    const QDir out(qEnvironmentVariable(kPictureDirVariable));
    ASSERT_TRUE(out.exists());
    // The game's own Chinese for Qt's buttons and labels.
    QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&translator);

    InitPlayResources();
    AppWindows windows;
    TForm1 &form = *windows.Form1;
    for (QMenu *menu : {form.G1, form.H1}) {
        menu->adjustSize();
        menu->grab().save(out.filePath(menu == form.G1 ? "game-menu.png" : "help-menu.png"));
    }
    grabModal(out.filePath("question.png"),
              [] { AskYesNo(nullptr, QStringLiteral("请问"), QStringLiteral("真的想要删除最高纪录?")); });
    grabModal(out.filePath("name-box.png"), [] { AskRecordName(ToGbk(QStringLiteral("佚名")), nullptr); });
    QColorDialog chooser;
    chooser.setOption(QColorDialog::DontUseNativeDialog);
    grabModal(out.filePath("colour-chooser.png"), [&] { chooser.exec(); });

    glyph(QApplication::font()).save(out.filePath("zhen-app.png"));
    glyph("Noto Sans CJK SC", QFontDatabase::SimplifiedChinese).save(out.filePath("zhen-sc.png"));
    glyph("Noto Sans CJK JP", QFontDatabase::Japanese).save(out.filePath("zhen-jp.png"));
}

TEST(GlyphForms, SameChinesePixelsUnderEveryLocale)
{
    const QStringList pictures{"game-menu.png", "help-menu.png", "question.png", "name-box.png",
                               "colour-chooser.png", "zhen-app.png"};
    QTemporaryDir dirs;
    ASSERT_TRUE(dirs.isValid());
    QMap<QString, QImage> first;
    QStringList missing;
    for (const char *locale : {"C", "en_US.UTF-8", "zh_CN.UTF-8", "ja_JP.UTF-8", "zh_TW.UTF-8", "ko_KR.UTF-8"}) {
        SCOPED_TRACE(locale);
        // A locale that is not generated would quietly be C.
        if (const locale_t available = newlocale(LC_ALL_MASK, locale, locale_t(nullptr)))
            freelocale(available);
        else
            missing << QString::fromLatin1(locale);
        const QString out = dirs.filePath(QString::fromLatin1(locale));
        ASSERT_TRUE(QDir().mkpath(out));
        QProcessEnvironment env;
        env.insert("LANG", locale);
        env.insert("LC_ALL", locale);
        env.insert("LANGUAGE", QString()); // no list of languages that would override the locale
        env.insert(kPictureDirVariable, out);
        const ChildResult child = RunChildTest("GlyphForms.DISABLED_RenderTexts", env);
        ASSERT_TRUE(child.finished && child.exitCode == 0) << child.output.toStdString();

        const QImage sc(QDir(out).filePath("zhen-sc.png"));
        ASSERT_FALSE(sc.isNull());
        EXPECT_NE(sc, QImage(QDir(out).filePath("zhen-jp.png"))) << "the two forms of 真 should differ";
        EXPECT_EQ(QImage(QDir(out).filePath("zhen-app.png")), sc) << "真 is not in its Chinese form";
        for (const QString &name : pictures) {
            const QImage image(QDir(out).filePath(name));
            ASSERT_FALSE(image.isNull()) << name.toStdString();
            if (first.contains(name))
                EXPECT_EQ(image, first[name]) << name.toStdString() << " differs from the C locale";
            else
                first[name] = image;
        }
    }
    if (!missing.isEmpty())
        GTEST_SKIP() << "not generated here: " << missing.join(QStringLiteral(", ")).toStdString();
}

} // namespace
} // namespace tumblo::test
