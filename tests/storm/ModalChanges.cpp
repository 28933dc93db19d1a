// SPDX-License-Identifier: GPL-3.0-or-later
// The modal answerer's random changes to the controls of each window before it closes it.
#include "ModalAnswerer.h"

#include "GlyphButton.h"
#include "KeyCodes.h"
#include "PieceSetDialog.h"
#include "StartSettingsDialog.h"
#include "StormDice.h"
#include "StormLog.h"
#include "TForm1.h"
#include "TForm3.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace tumblo::storm {
namespace {

// Texts a player might give as a record holder's name, the awkward ones included.
QString randomName(Dice &dice)
{
    // The entries differ in what they strain: empty and blank text, line breaks, a control
    // character, a character outside the 16-bit range, and a length of 300.
    static const QString names[] = {
        QString(), QStringLiteral("张三"), QStringLiteral("Storm"), QStringLiteral("  "),
        QStringLiteral("line\nbreak\r\n"), QStringLiteral("😀 emoji"), QStringLiteral("€ ä ß"),
        QString(300, u'名'), QStringLiteral("\x1a"), QStringLiteral("佚名"),
    };
    return dice.pick(names);
}

// Key by key, as typed; QTest's own typing knows only ASCII.
void typeText(QWidget *target, const QString &text)
{
    // Goes by UTF-16 units, so the emoji arrives as two key presses, one for each half. The key
    // code is unknown throughout and only the text counts: a line break in a name is therefore not
    // taken for Enter and does not confirm the dialog.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(target, &release);
    }
}

} // namespace

void ModalAnswerer::change(QWidget *modal)
{
    // The type tests here are what makes the static_cast in each changer valid. Windows without a
    // changer get Tab or PageDown half the time; otherwise nothing happens, yet poll() has already
    // counted the change.
    if (qobject_cast<TBtnBottomDlg *>(modal))
        changeStartSettings(modal);
    else if (qobject_cast<TForm2 *>(modal))
        changePieceSet(modal);
    else if (qobject_cast<TForm3 *>(modal))
        changeRecords(modal);
    else if (qobject_cast<QInputDialog *>(modal))
        changeNameInput(modal);
    else if (qobject_cast<QColorDialog *>(modal))
        changeColour(modal);
    else if (m_dice.chance(0.5))
        pressKey(modal, m_dice.chance(0.5) ? Qt::Key_Tab : Qt::Key_PageDown);
}

void ModalAnswerer::changeStartSettings(QWidget *modal)
{
    auto *dialog = static_cast<TBtnBottomDlg *>(modal);
    // With short games favoured, half the calls end here and each of the three ways below gets a
    // sixth. Unlike the confirmed short game in poll(), this leaves the dialog open, so later
    // changes may undo it or the closing may cancel it.
    if (m_favourShortGames && m_dice.chance(0.5)) {
        dialog->ScrollBar2->setValue(9);
        dialog->ScrollBar1->setValue(m_dice.between(8, 20));
        m_log.note(QStringLiteral("  start settings: level 9, rows %1").arg(dialog->ScrollBar1->value()));
        return;
    }
    QScrollBar *bar = m_dice.chance(0.5) ? dialog->ScrollBar1 : dialog->ScrollBar2;
    switch (m_dice.below(3)) {
    case 0:
        bar->setValue(m_dice.between(-3, 23)); // clamped by the bar
        break;
    case 1: {
        static const QAbstractSlider::SliderAction actions[] = {
            QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub,
            QAbstractSlider::SliderPageStepAdd, QAbstractSlider::SliderPageStepSub,
            QAbstractSlider::SliderToMinimum, QAbstractSlider::SliderToMaximum};
        bar->triggerAction(m_dice.pick(actions));
        break;
    }
    default:
        const Qt::Key key = m_dice.chance(0.5) ? Qt::Key_Right : Qt::Key_Left;
        // This key does not go through pressKey(), so it has to be reported here, or it would
        // still pass for one held since before the window opened.
        touched(key);
        QTest::keyClick(bar, key);
        break;
    }
    m_log.note(QStringLiteral("  start settings: rows %1 level %2")
                   .arg(dialog->ScrollBar1->value())
                   .arg(dialog->ScrollBar2->value()));
}

void ModalAnswerer::changePieceSet(QWidget *modal)
{
    auto *dialog = static_cast<TForm2 *>(modal);
    switch (m_dice.below(4)) {
    case 0: {
        QRadioButton *radios[] = {dialog->RadioButton1, dialog->RadioButton2, dialog->RadioButton3};
        QRadioButton *radio = m_dice.pick(radios);
        m_log.note(QStringLiteral("  piece set: choose %1").arg(radio->text()));
        if (m_dice.chance(0.5))
            QTest::mouseClick(radio, Qt::LeftButton);
        else
            radio->click();
        return;
    }
    case 1:
        // Untick everything: only "确定" may then close it, with type 1 alone.
        m_log.note(QStringLiteral("  piece set: untick all"));
        // The boxes are numbered from 1 to kTypeCount. A click toggles, so only ticked ones are
        // clicked, and the dialog's click handlers run as they would for a user.
        for (int n = 1; n <= kTypeCount; ++n)
            if (dialog->CheckBoxes[n]->isChecked())
                dialog->CheckBoxes[n]->click();
        return;
    // Takes two of the four rolls, so half the changes toggle a single box.
    default: {
        const int n = m_dice.between(1, kTypeCount);
        m_log.note(QStringLiteral("  piece set: toggle box %1").arg(n));
        if (m_dice.chance(0.5))
            QTest::mouseClick(dialog->CheckBoxes[n], Qt::LeftButton);
        else
            dialog->CheckBoxes[n]->click();
        return;
    }
    }
}

void ModalAnswerer::changeRecords(QWidget *modal)
{
    auto *dialog = static_cast<TForm3 *>(modal);
    if (!m_dice.chance(0.4))
        return;
    m_log.note(QStringLiteral("  records: delete"));
    // The question runs its own modal loop: clicked from here it would hold up this poll.
    QPointer<TForm3> guard(dialog);
    // The click runs from the event loop once this poll has returned, and the question it opens is
    // then answered as a window of its own. By that time the next poll may have closed the dialog:
    // as the timer's context it cancels the call when destroyed, and the visibility test covers
    // one that is only hidden.
    QTimer::singleShot(0, dialog, [guard] {
        if (guard && guard->isVisible())
            guard->BitBtn2->click();
    });
}

void ModalAnswerer::changeNameInput(QWidget *modal)
{
    auto *dialog = static_cast<QInputDialog *>(modal);
    const QString name = randomName(m_dice);
    QLineEdit *edit = dialog->findChild<QLineEdit *>();
    // With a line edit present, half the calls type, a quarter paste and a quarter set the text;
    // without one the text is always set.
    if (edit && m_dice.chance(0.5)) {
        edit->selectAll();
        // Cut to 40 units, so the name of 300 costs 80 key events instead of 600. An empty name
        // sends none and leaves the old text standing, merely selected, whereas the paste below
        // would delete it.
        typeText(edit, name.left(40));
        m_log.note(QStringLiteral("  name input: typed %1 characters").arg(name.left(40).size()));
    } else if (edit && m_dice.chance(0.5)) {
        // A paste: whole text at once, line breaks and all.
        edit->selectAll();
        edit->insert(name);
        m_log.note(QStringLiteral("  name input: pasted %1 characters").arg(name.size()));
    } else {
        dialog->setTextValue(name);
        m_log.note(QStringLiteral("  name input: set %1 characters").arg(name.size()));
    }
}

void ModalAnswerer::changeColour(QWidget *modal)
{
    auto *dialog = static_cast<QColorDialog *>(modal);
    // The dice stay below 256, which keeps each part within the 0 to 255 that QColor accepts. The
    // colour is only made current; how the dialog is closed decides whether it is taken.
    const QColor colour(m_dice.below(256), m_dice.below(256), m_dice.below(256));
    dialog->setCurrentColor(colour);
    m_log.note(QStringLiteral("  colour: %1").arg(colour.name()));
}

void ModalAnswerer::keyToPlayWindow()
{
    // A player pressing game keys while a window is open: the window system keeps them from the
    // play window, so nothing may move.
    if (!m_form || !m_form->windowHandle())
        return;
    static const Qt::Key keys[] = {Qt::Key_P, Qt::Key_Left, Qt::Key_Right, Qt::Key_Down,
                                   Qt::Key_Control, Qt::Key_Return, Qt::Key_Delete};
    const Qt::Key key = m_dice.pick(keys);
    m_log.note(QStringLiteral("  key %1 to the blocked play window").arg(int(key), 0, 16));
    touched(key);
    // Sent to the window handle, because an event sent straight to the widget would bypass the
    // modal block. Presses and releases come singly, so either may lack its partner. If the game
    // moves all the same, the frozen check of a following poll can report it.
    if (m_dice.chance(0.5))
        QTest::keyPress(m_form->windowHandle(), key);
    else
        QTest::keyRelease(m_form->windowHandle(), key);
}

void ModalAnswerer::repeatHeldKeys(QWidget *modal)
{
    const std::vector<int> keys = m_heldKeys ? m_heldKeys() : std::vector<int>();
    if (keys.empty())
        return;
    // Remembered to compare against after each key; a QPointer, as handling a key could destroy
    // the control.
    QPointer<QWidget> focus = modal->focusWidget();
    QWidget *target = focus ? focus.data() : modal;
    m_log.note(QStringLiteral("  repeats of %1 held keys").arg(keys.size()));
    for (const int key : keys) {
        // The keyboard's repeat: a flagged press, then X's release+press with one timestamp.
        QKeyEvent flagged(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(target, &flagged);
        // One step per pair: release and press share the stamp, which marks them as a repeat,
        // while no two pairs have the same. The first pair gets 2^40 + 1.
        const quint64 stamp = ++m_repeatStamp;
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        release.setTimestamp(stamp);
        QCoreApplication::sendEvent(target, &release);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        press.setTimestamp(stamp);
        QCoreApplication::sendEvent(target, &press);
        // Tested after every key, so the fault names the one that closed the window, opened
        // another or moved the focus. The remaining keys are dropped, as they would meet a changed
        // window.
        if (QApplication::activeModalWidget() != modal || modal->focusWidget() != focus) {
            fail(QStringLiteral("a key held since before %1 opened acted on it (key %2)")
                     .arg(ModalKind(modal)).arg(key, 0, 16));
            return;
        }
    }
}

} // namespace tumblo::storm
