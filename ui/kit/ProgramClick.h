// SPDX-License-Identifier: GPL-3.0-or-later
// Controls whose handlers also run when the program changes them, as the dialogs' logic expects.
#pragma once

#include <QMetaObject>

#include <functional>

class QCheckBox;
class QObject;
class QRadioButton;
class QScrollBar;

namespace tumblo {

using ClickHandler = std::function<void()>;

// Runs handler after every real change of the box's tick: a click, a key, or setChecked from the
// program. Setting the tick it already has runs nothing. The connection ends with context.
QMetaObject::Connection OnCheckBoxClick(QCheckBox *box, QObject *context, ClickHandler handler);

// Runs handler whenever the button becomes selected, by the player or by setChecked(true); the
// other buttons of its group are already deselected by then. Reselecting it, or deselecting it,
// runs nothing.
QMetaObject::Connection OnRadioButtonClick(QRadioButton *button, QObject *context, ClickHandler handler);

// Runs handler whenever the bar's position really changes: arrows, track, keys, thumb drags, or
// setValue from the program (which clamps into the range).
QMetaObject::Connection OnScrollBarChange(QScrollBar *bar, QObject *context, ClickHandler handler);

// Range and starting position of a bar that moves one step per arrow click, track click and
// arrow key, follows the thumb while it is dragged, and takes the keyboard focus.
void SetUpStepScrollBar(QScrollBar *bar, int minimum, int maximum, int position);

} // namespace tumblo
