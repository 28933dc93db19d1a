// SPDX-License-Identifier: GPL-3.0-or-later
// The records dialog: its layout, what it shows on opening, and the delete command.
#include "Gbk.h"
#include "CaptionPanel.h"
#include "GlyphButton.h"
#include "ModalAnswers.h"
#include "RecordFile.h"
#include "RecordParse.h"
#include "RecordTestSupport.h"
#include "TForm3.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>

#include <optional>

namespace tumblo {
namespace {

using test::ModalAnswers;

// The log entry ModalAnswers is expected to record for the delete confirmation, its parts joined
// by '|'. The delete tests compare it whole, so a change of title, wording, icon, buttons or
// default button fails them.
const QString kDeleteQuestion = QStringLiteral("请问|真的想要删除最高纪录?|Question|Yes,No|default=Yes");

// GoogleTest makes a new fixture for each test, so no dialog is carried from one test to the next.
// Within one test the same dialog is kept, which the refill and failure tests rely on.
class TForm3Test : public test::RecordDirTest
{
protected:
    // Joins the four labels that hold record values, in the order the record texts are written:
    // {"12", "Ann", "345", "Bob"} should read "12|Ann|345|Bob". Label1 and Label4 are fixed
    // captions and are left out.
    QString labels() const
    {
        return QStringList{form3().Label2->text(), form3().Label3->text(), form3().Label5->text(),
                           form3().Label6->text()}
            .join(u'|');
    }
    // Built the first time a test reaches it, as the game builds it on its first opening: after
    // the test has prepared the record file.
    TForm3 &form3() const
    {
        if (!m_form3)
            m_form3.emplace();
        return *m_form3;
    }
    // Mutable because the const accessors above may be the ones that build the dialog.
    mutable std::optional<TForm3> m_form3;
};

// The dialog is never opened here, so the value labels still hold the texts they were built with.
// The tests with blocked files expect those same texts to remain.
TEST_F(TForm3Test, Layout)
{
    EXPECT_EQ(form3().windowTitle(), QStringLiteral("最高纪录"));
    EXPECT_EQ(form3().size(), QSize(273, 112));
    // Equal minimum and maximum sizes keep the user from resizing the dialog.
    EXPECT_EQ(form3().minimumSize(), form3().maximumSize());
    const Qt::WindowFlags flags = form3().windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // The mask joins several bits, and a single one of them being set makes the check fail.
    EXPECT_FALSE(flags & (Qt::WindowContextHelpButtonHint | Qt::WindowMinMaxButtonsHint));

    EXPECT_EQ(form3().Panel1->geometry(), QRect(8, 8, 257, 57));
    EXPECT_EQ(form3().Panel1->caption(), QStringLiteral("英 雄 榜"));
    const struct {
        QLabel *label;
        QPoint at;
        QString text;
    } labels[] = {
        {form3().Label1, {32, 8}, QStringLiteral("层数:")}, {form3().Label2, {80, 8}, QStringLiteral("99999999")},
        {form3().Label3, {168, 8}, QStringLiteral("无名氏")}, {form3().Label4, {32, 32}, QStringLiteral("分数:")},
        {form3().Label5, {80, 32}, QStringLiteral("99999999")}, {form3().Label6, {168, 32}, QStringLiteral("无名氏")},
    };
    for (const auto &l : labels) {
        // The positions below are relative to the parent, so the parent is checked first: Label1
        // at (32, 8) in a panel at (8, 8) stands at (40, 16) in the dialog.
        EXPECT_EQ(l.label->parentWidget(), form3().Panel1);
        EXPECT_EQ(l.label->pos(), l.at);
        EXPECT_EQ(l.label->text(), l.text);
        EXPECT_EQ(l.label->size(), l.label->sizeHint()) << "sized to its text";
        EXPECT_FALSE(l.label->autoFillBackground()) << "the watermark shows through";
    }
    EXPECT_EQ(form3().BitBtn1->geometry(), QRect(24, 72, 97, 33));
    EXPECT_EQ(form3().BitBtn1->text(), QStringLiteral("确定"));
    EXPECT_TRUE(form3().BitBtn1->isDefault());
    EXPECT_EQ(form3().BitBtn1->glyphGap(), 8);
    EXPECT_EQ(form3().BitBtn2->geometry(), QRect(152, 72, 97, 33));
    EXPECT_EQ(form3().BitBtn2->text(), QStringLiteral("删除纪录"));
    EXPECT_FALSE(form3().BitBtn2->glyph().isNull());
}

TEST_F(TForm3Test, OpeningWithoutAFileCreatesAFreshOne)
{
    ModalAnswers answers;
    // The answer has to be queued before exec(), which does not return until the dialog is closed.
    answers.then(test::closeRecords());
    form3().exec();
    EXPECT_EQ(answers.seen, QStringList{QStringLiteral("records|0|佚名|0|佚名")});
    // Opening must also write the reset records to disk, not just show them.
    EXPECT_EQ(fileBytes(), FormatRecordBytes(ResetRecordTexts()));
}

TEST_F(TForm3Test, ShowsWhatIsStoredUnchanged)
{
    // A number that is no number, and a name that looks like markup, are shown as they stand.
    ASSERT_TRUE(WriteRecordFile({"abc", ToGbk(QStringLiteral("<b>小明</b>")), "-7", " "}));
    ModalAnswers answers;
    answers.then(test::closeRecords());
    form3().exec();
    EXPECT_EQ(labels(), QStringLiteral("abc|<b>小明</b>|-7| "));
    // text() returns the same string whichever way a label draws it, so the format is checked too:
    // left to detect the format itself, QLabel would take the <b> tags for markup.
    EXPECT_EQ(form3().Label3->textFormat(), Qt::PlainText);
}

TEST_F(TForm3Test, RefilledOnEveryOpening)
{
    ASSERT_TRUE(WriteRecordFile({"1", "A", "2", "B"}));
    {
        // The scope ends this ModalAnswers before the next one is made for the second opening.
        ModalAnswers answers;
        answers.then(test::closeRecords());
        form3().exec();
    }
    ASSERT_TRUE(WriteRecordFile({"3", "C", "4", "D"}));
    ModalAnswers answers;
    answers.then(test::closeRecords());
    form3().exec();
    // The same dialog object is opened twice, so values filled in only when it is built would
    // still read "1|A|2|B" here.
    EXPECT_EQ(labels(), QStringLiteral("3|C|4|D"));
}

TEST_F(TForm3Test, OpeningWhenTheFileCanBeNeitherReadNorCreated)
{
    blockBothPlaces();
    ModalAnswers answers;
    // Answers are queued in the order the windows appear: the warning comes up first, and the
    // records dialog follows once it is dismissed.
    answers.then(test::pressButton(QMessageBox::Ok)).then(test::closeRecords());
    form3().exec();
    // The dialog opens all the same, with the labels it had.
    EXPECT_EQ(answers.seen, (QStringList{QStringLiteral("警告|读写文件失败,请检查磁盘|Information|OK"),
                                         QStringLiteral("records|99999999|无名氏|99999999|无名氏")}));
}

TEST_F(TForm3Test, DeleteAnsweredYes)
{
    ASSERT_TRUE(WriteRecordFile({"12", "Ann", "345", "Bob"}));
    // show() instead of exec() leaves the test in control while the dialog is open, and the next
    // line proves that showing is enough to load the file.
    form3().show();
    ASSERT_EQ(labels(), QStringLiteral("12|Ann|345|Bob"));
    ModalAnswers answers;
    answers.then(test::pressButton(QMessageBox::Yes));
    // The question is answered while click() runs, so the labels and the file can be checked right
    // after it.
    form3().BitBtn2->click();
    EXPECT_EQ(answers.seen, QStringList{kDeleteQuestion});
    EXPECT_EQ(labels(), QStringLiteral("0|佚名|0|佚名"));
    EXPECT_EQ(fileBytes(), FormatRecordBytes(ResetRecordTexts()));
    EXPECT_TRUE(form3().isVisible()) << "the dialog stays open";
}

TEST_F(TForm3Test, DeleteAnsweredNo)
{
    ASSERT_TRUE(WriteRecordFile({"12", "Ann", "345", "Bob"}));
    // Taken before the dialog is shown, so a rewrite by the opening itself would be noticed as
    // well as one by the refused delete.
    const QByteArray before = fileBytes();
    form3().show();
    ModalAnswers answers;
    answers.then(test::pressButton(QMessageBox::No));
    form3().BitBtn2->click();
    EXPECT_EQ(answers.seen, QStringList{kDeleteQuestion});
    EXPECT_EQ(labels(), QStringLiteral("12|Ann|345|Bob"));
    EXPECT_EQ(fileBytes(), before);
    EXPECT_TRUE(form3().isVisible());
}

TEST_F(TForm3Test, DeleteThatCannotCreateTheFile)
{
    blockBothPlaces();
    ModalAnswers answers;
    answers.then(test::pressButton(QMessageBox::Yes)).then(test::pressButton(QMessageBox::Ok));
    // Called directly with the dialog never shown: opening it would try to load the file and bring
    // up the read warning ahead of the question.
    form3().BitBtn2Click();
    EXPECT_EQ(answers.seen, (QStringList{kDeleteQuestion,
                                         QStringLiteral("警告|初始化文件失败,请检查磁盘|Information|OK")}));
    EXPECT_EQ(labels(), QStringLiteral("99999999|无名氏|99999999|无名氏"));
}

} // namespace
} // namespace tumblo
