// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog frame: close box only (under openbox too), fixed size, centring, Esc and closing.
#include "DialogFrame.h"

#include "ScreenCentre.h"
#include "X11Calls.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QShowEvent>
#include <QWindow>

namespace tumblo {
namespace {

void typeAsToolbarUnderOpenbox(QWidget &window)
{
    if (window.windowHandle() && XWindowManagerIs(QByteArrayLiteral("Openbox")))
        TypeAsToolbar(*window.windowHandle());
}

// Openbox draws minimise and maximise on every dialog, whatever its Motif hints ask; only the
// window types of torn-off toolbars and menus lose both. Under openbox, each time the window is
// shown, it is typed as a toolbar (then a dialog, for a manager that knows no toolbars). Under any
// other window manager, without one or off X, the window keeps the type Qt gives it.
// The window type is read when the window is mapped, so it is set on each show, before the map:
// Qt writes its own type whenever it creates the native window.
class CloseBoxOnly final : public QObject {
public:
    static constexpr char kName[] = "tumblo-close-box-only";

    explicit CloseBoxOnly(QWidget *dialog) : QObject(dialog) { setObjectName(QLatin1String(kName)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent())
            typeAsToolbarUnderOpenbox(*static_cast<QWidget *>(watched));
        return false;
    }
};

constexpr Qt::WindowFlags kCloseBoxOnly =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// A fixed-size client area under a title bar with only the close box (no help button, no
// resizing), the flags being set before.
void fixFrame(QWidget &dialog, QSize client)
{
    dialog.setFixedSize(client);
    // Found by its name: without a meta-object of its own, a search by type would find any child.
    if (!dialog.findChild<QObject *>(QLatin1String(CloseBoxOnly::kName), Qt::FindDirectChildrenOnly))
        dialog.installEventFilter(new CloseBoxOnly(&dialog));
}

} // namespace

FramedDialog::FramedDialog(const QString &caption, QSize client, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(caption);
    setWindowFlags(kCloseBoxOnly);
    fixFrame(*this, client);
}

void FramedDialog::done(int result)
{
    if (isVisible())
        FormClose();
    QDialog::done(result);
}

void FramedDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return; // restored from minimised, not a new opening
    CentreOnScreen(*this);
    if (m_openingFocus)
        m_openingFocus->setFocus();
    FormShow();
}

void FramedDialog::keyPressEvent(QKeyEvent *event)
{
    if (m_cancel && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_cancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FixDialogFrame(QWidget &dialog)
{
    dialog.setWindowFlags(kCloseBoxOnly);
    dialog.adjustSize();
    // The input box's layout sets both limits of its window each time it is shown, the upper one
    // unbounded: it is told to fix the size instead.
    if (QLayout *layout = dialog.layout(); layout && layout->sizeConstraint() == QLayout::SetMinAndMaxSize)
        layout->setSizeConstraint(QLayout::SetFixedSize);
    fixFrame(dialog, dialog.size());
}

QColorDialog *NewColourChooser(QWidget *owner)
{
    auto *chooser = new QColorDialog(owner);
    chooser->setOption(QColorDialog::DontUseNativeDialog);
    FixDialogFrame(*chooser);
    return chooser;
}

} // namespace tumblo
