// The message boxes of record keeping.
#pragma once

#include <QString>

class QWidget;

namespace tumblo {

// Title "警告", information icon, one OK button, modal to the whole application.
void ShowWarning(QWidget *parent, const QString &text);

// Question-mark icon, Yes and No with Yes the default; true only for Yes.
bool AskYesNo(QWidget *parent, const QString &title, const QString &text);

} // namespace tumblo
