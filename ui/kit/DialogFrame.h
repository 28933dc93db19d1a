// SPDX-License-Identifier: GPL-3.0-or-later
// The frame every dialog of the game shares: caption, fixed size, close box only, centred on the
// screen, Esc on the cancel path and every close through the form's close handler.
#pragma once

#include <QDialog>
#include <QSize>
#include <QString>

class QAbstractButton;
class QColorDialog;

namespace tumblo {

// A dialog of the game's own, built once and shown again and again. Its title bar has only the
// close box (under openbox too, where the hints alone do not do it) and its client area has a
// fixed size. Each opening, that is each show that is not a restore from minimised, centres it on
// the screen, gives the focus to its opening control and runs FormShow. Every close, by a button,
// Esc, the close box, Alt+F4 or the window manager, runs FormClose while the window is still up.
class FramedDialog : public QDialog {
    Q_OBJECT
public:
    void done(int result) override;

protected:
    FramedDialog(const QString &caption, QSize client, QWidget *parent);

    // Esc clicks it, so Esc takes the very path of a click; without one, Esc rejects.
    void setCancelButton(QAbstractButton *button) { m_cancel = button; }
    // Has the focus at every opening, not the control last used.
    void setOpeningFocus(QWidget *widget) { m_openingFocus = widget; }

    // The hook of a dialog that puts its state back when closed without confirming: FormShow
    // saves the state as the dialog opens, FormClose puts it back unless confirmed.
    virtual void FormShow() {}
    virtual void FormClose() {}

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QAbstractButton *m_cancel = nullptr;
    QWidget *m_openingFocus = nullptr;
};

// The same frame for a dialog that Qt lays out (the input, message and colour boxes): fixed at
// the size it takes once its contents are set. A message box fixes its size again when shown.
// Qt gives these its own Esc, and places them over their owner unless told otherwise.
void FixDialogFrame(QWidget &dialog);

// Qt's own colour chooser, so that it speaks the program's language on every desktop, in the
// frame above.
QColorDialog *NewColourChooser(QWidget *owner);

} // namespace tumblo
