// SPDX-License-Identifier: GPL-3.0-or-later
// Answers a modal dialog from inside its loop, the way the player would close it.
#pragma once

#include <QString>

#include <functional>

class QDialog;
class QPushButton;
class QWidget;

enum class CloseBy { OkButton, EnterKey, CancelButton, EscKey, CloseBox };

// For test names: "CancelButton", ...
QString CloseByName(CloseBy way);

// Runs work, then closes the dialog the given way, once its modal loop has started.
void AnswerWhenOpen(QDialog &dialog, QPushButton &ok, QPushButton &cancel, CloseBy way,
                    std::function<void()> work = {});

// Whether the window, frame included, sits in the middle of its screen (within two pixels).
bool IsCentredOnScreen(const QDialog &dialog);

// The next widget that Tab moves to from widget.
QWidget *NextTabStop(QWidget *widget);
