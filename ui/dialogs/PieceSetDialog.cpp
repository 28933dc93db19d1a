// SPDX-License-Identifier: GPL-3.0-or-later
// Layout and handlers of the piece set dialog.
#include "PieceSetDialog.h"

#include "Fonts.h"
#include "GlyphButton.h"
#include "Glyphs.h"
#include "PiecePicture.h"
#include "ProgramClick.h"
#include "ShapeNames.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

using namespace tumblo;

namespace {

// Left and top of each type's box, just below its shape in the picture.
struct BoxRow {
    // Type of the leftmost box; the entries of lefts number on from it.
    int firstType;
    int top;
    std::initializer_list<int> lefts;
};
// Five rows serve the picture's four, because its third row is split: types 15 to 18 sit at 272
// and 19 to 21 at 280. Together the rows must cover each type from 1 to kTypeCount once, since
// later loops use every entry of CheckBoxes without a null check.
const BoxRow kBoxRows[] = {
    {1, 80, {40, 120, 192, 272, 344, 416, 488}},
    {8, 176, {40, 120, 192, 264, 344, 416, 488}},
    {15, 272, {40, 120, 192, 264}},
    {19, 280, {344, 416, 488}},
    {22, 376, {40, 120, 192, 264}},
};

bool SevenSet(int type) { return type <= 7; }
// Types 1 to 15 without 9, which makes fourteen.
bool FourteenSet(int type) { return type <= 15 && type != 9; }

} // namespace

// The order matters: buildControls creates the widgets the connections need and sets the first
// ticks before any handler is attached, and FormCreate then records that state.
TForm2::TForm2(QWidget *parent)
    : FramedDialog(QStringLiteral("选择方块类型"), QSize(553, 435), parent)
{
    setFont(uiFont(Face::System, 13));
    buildControls();
    OnRadioButtonClick(RadioButton1, this, [this] { RadioButton1Click(); });
    OnRadioButtonClick(RadioButton2, this, [this] { RadioButton2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm2::BitBtn2Click);
    FormCreate();
}

void TForm2::buildControls()
{
    // Created first so that the check boxes and the group box, which overlap the picture, are
    // stacked above it.
    Image1 = new QLabel(this);
    Image1->setGeometry(8, 8, kPiecePictureWidth, kPiecePictureHeight);
    Image1->setPixmap(QPixmap::fromImage(PiecePicture()));
    Image1->setAccessibleName(QStringLiteral("方块形状图"));
    Image1->setAccessibleDescription(
        QStringLiteral("25种方块的形状, 每行7种, 每种下方是它的选择框"));

    for (const BoxRow &row : kBoxRows) {
        int type = row.firstType;
        for (int left : row.lefts) {
            auto *box = new QCheckBox(this);
            box->setGeometry(left, row.top, 17, 17);
            box->setChecked(SevenSet(type));
            box->setAccessibleName(QStringLiteral("方块%1: %2").arg(type).arg(ShapeFormName(type)));
            CheckBoxes[type++] = box;
        }
    }

    BitBtn1 = new GlyphButton(QStringLiteral("确定"), EdgedTickGlyph(), this);
    BitBtn1->setGeometry(96, 400, 129, 33);
    BitBtn1->setGlyphSpacing(20);
    BitBtn1->setDisabledGlyph(EdgedTickGlyphDisabled());
    BitBtn1->setDefault(true);
    BitBtn2 = new GlyphButton(QStringLiteral("放弃"), CancelGlyph(), this);
    BitBtn2->setGeometry(328, 400, 129, 33);
    BitBtn2->setGlyphSpacing(20);

    GroupBox1 = new QGroupBox(QStringLiteral("方块类型"), this);
    GroupBox1->setGeometry(336, 296, 121, 97);
    // The three buttons share GroupBox1 as parent, which makes them exclusive: selecting one
    // deselects the others.
    RadioButton1 = new QRadioButton(QStringLiteral("任天堂型"), GroupBox1);
    RadioButton1->setGeometry(16, 24, 89, 17);
    RadioButton2 = new QRadioButton(QStringLiteral("手掌机型"), GroupBox1);
    RadioButton2->setGeometry(16, 48, 89, 17);
    RadioButton3 = new QRadioButton(QStringLiteral("自定义型"), GroupBox1);
    RadioButton3->setGeometry(16, 72, 89, 17);
    // Agrees with the SevenSet ticks given to the boxes above; change one and the other must
    // follow.
    RadioButton1->setChecked(true);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(464, 304, 81, 89);
    Label1 = new QLabel(QStringLiteral("必需重新游戏后新的选择才能够生效"), Panel1);
    Label1->setGeometry(8, 8, 65, 73);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 128, 0));
    Label1->setPalette(palette);

    setTabOrder(BitBtn1, BitBtn2);
    QWidget *previous = BitBtn2;
    for (int n = 1; n <= kTypeCount; ++n) {
        setTabOrder(previous, CheckBoxes[n]);
        previous = CheckBoxes[n];
    }
    setTabOrder(previous, RadioButton1);
    setTabOrder(RadioButton1, RadioButton2);
    setTabOrder(RadioButton2, RadioButton3);
    BitBtn1->setFocus();
    setOpeningFocus(BitBtn1);
    setCancelButton(BitBtn2);
}

void TForm2::FormCreate()
{
    // Both names now reach the same check boxes, so a tick set through one is seen through the
    // other.
    TypeCheckBoxes = CheckBoxes;
    SavedSetChoice[1] = RadioButton1->isChecked() ? 1 : 0;
    SavedSetChoice[2] = RadioButton2->isChecked() ? 1 : 0;
    SavedSetChoice[3] = RadioButton3->isChecked() ? 1 : 0;
    for (int n = 1; n <= kTypeCount; ++n) {
        SavedChecks[n] = TypeCheckBoxes[n]->isChecked() ? 1 : 0;
        OnCheckBoxClick(TypeCheckBoxes[n], this, [this] { CBClick(); });
    }
    SettingPreset = 0;
}

// Takes the snapshot that FormClose goes back to, and clears the confirmation left by an earlier
// showing. Without that reset, a cancel after an earlier OK would keep the abandoned changes.
void TForm2::FormShow()
{
    for (int n = 1; n <= kTypeCount; ++n)
        SavedChecks[n] = TypeCheckBoxes[n]->isChecked() ? 1 : 0;
    SavedSetChoice[1] = RadioButton1->isChecked() ? 1 : 0;
    SavedSetChoice[2] = RadioButton2->isChecked() ? 1 : 0;
    SavedSetChoice[3] = RadioButton3->isChecked() ? 1 : 0;
    SettingPreset = 0;
    PieceSetConfirmed = 0;
}

// A tick changed by hand no longer matches a preset for certain, so the choice moves to the custom
// button. Changes made by applyPreset are ignored through SettingPreset.
void TForm2::CBClick()
{
    if (SettingPreset == 0)
        RadioButton3->setChecked(true);
}

// Raises SettingPreset around the loop, because changing a box from code also runs CBClick. Going
// from the seven to the fourteen set changes types 8 and 10 to 15, and without the flag the first
// of them would move the selection to RadioButton3.
void TForm2::applyPreset(bool (*ticked)(int type))
{
    SettingPreset = 1;
    for (int n = 1; n <= kTypeCount; ++n)
        TypeCheckBoxes[n]->setChecked(ticked(n));
    SettingPreset = 0;
}

void TForm2::RadioButton1Click()
{
    applyPreset(SevenSet);
}

void TForm2::RadioButton2Click()
{
    applyPreset(FourteenSet);
}

// Sets the flag that makes FormClose keep the new ticks, then makes sure at least one type is
// chosen before accepting.
void TForm2::BitBtn1Click()
{
    PieceSetConfirmed = 1;
    bool anyTicked = false;
    for (int n = 1; n <= kTypeCount; ++n)
        anyTicked = anyTicked || TypeCheckBoxes[n]->isChecked();
    // An empty choice never leaves the dialog: it becomes type 1 alone, chosen by hand.
    if (!anyTicked)
        CheckBoxes[1]->setChecked(true);
    accept();
}

// Leaves PieceSetConfirmed at 0, so FormClose puts the old choice back.
void TForm2::BitBtn2Click()
{
    reject();
}

// Undoes an unconfirmed visit, ticks first and radio buttons second. Say the dialog opened on the
// first preset and type 9 was then ticked: unticking 9 leaves RadioButton3 selected, and setting
// RadioButton1 afterwards brings the preset back. In the reverse order the ticks would have the
// last word and the custom button would stay selected.
void TForm2::FormClose()
{
    if (PieceSetConfirmed != 0)
        return;
    // Restoring a tick selects "自定义型"; reselecting a preset saved at showing then re-ticks
    // exactly the boxes just restored, so the net result is the state at showing.
    for (int n = 1; n <= kTypeCount; ++n)
        TypeCheckBoxes[n]->setChecked(SavedChecks[n] != 0);
    // An exclusive group refuses to deselect its selected button, but exactly one saved entry
    // is 1 and selecting it deselects the others, which ends in the same selection.
    RadioButton1->setChecked(SavedSetChoice[1] != 0);
    RadioButton2->setChecked(SavedSetChoice[2] != 0);
    RadioButton3->setChecked(SavedSetChoice[3] != 0);
}
