// The fixed frame the game's dialogs share: caption, client size, close box only, centred on the screen.
#pragma once

#include <QSize>
#include <QString>

class QColorDialog;
class QWidget;

namespace tumblo {

// A fixed-size client area and a title bar with only the close box (no help button, no resizing).
// Also asks for the close box alone where the window manager ignores the hints (KeepCloseBoxOnly).
void SetUpFixedDialog(QWidget &dialog, const QString &caption, QSize client);

// The same frame for a dialog that lays itself out (Qt's input and message boxes): fixed at the
// size it takes once its contents are set. A message box fixes its size again when shown.
void FixDialogFrame(QWidget &dialog);

// Openbox draws minimise and maximise on every dialog, whatever its Motif hints ask; only the
// window types of torn-off toolbars and menus lose both. Under openbox, each time the window is
// shown, it is typed as a toolbar (then a dialog, for a manager that knows no toolbars). Under any
// other window manager, without one or off X, the window keeps the type Qt gives it.
void KeepCloseBoxOnly(QWidget &dialog);

// Qt's own colour chooser, so that it speaks the program's language on every desktop, in the
// frame above.
QColorDialog *NewColourChooser(QWidget *owner);

// Places the window, frame included, in the middle of its screen.
void CentreOnScreen(QWidget &window);

} // namespace tumblo
