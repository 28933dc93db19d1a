// Fixed dialog frames, the close box alone under openbox, and centring.
#include "DialogFrame.h"

#include "X11Calls.h"

#include <QColorDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace tumblo {
namespace {

void typeAsToolbarUnderOpenbox(QWidget &window)
{
    if (window.windowHandle() && XWindowManagerIs(QByteArrayLiteral("Openbox")))
        TypeAsToolbar(*window.windowHandle());
}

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

} // namespace

void SetUpFixedDialog(QWidget &dialog, const QString &caption, QSize client)
{
    dialog.setWindowTitle(caption);
    dialog.setWindowFlags(kCloseBoxOnly);
    dialog.setFixedSize(client);
    KeepCloseBoxOnly(dialog);
}

void FixDialogFrame(QWidget &dialog)
{
    dialog.setWindowFlags(kCloseBoxOnly);
    dialog.adjustSize();
    // The input box's layout sets both limits of its window each time it is shown, the upper one
    // unbounded: it is told to fix the size instead.
    if (QLayout *layout = dialog.layout(); layout && layout->sizeConstraint() == QLayout::SetMinAndMaxSize)
        layout->setSizeConstraint(QLayout::SetFixedSize);
    dialog.setFixedSize(dialog.size());
    KeepCloseBoxOnly(dialog);
}

void KeepCloseBoxOnly(QWidget &dialog)
{
    // Found by its name: without a meta-object of its own, a search by type would find any child.
    if (dialog.findChild<QObject *>(QLatin1String(CloseBoxOnly::kName), Qt::FindDirectChildrenOnly))
        return;
    dialog.installEventFilter(new CloseBoxOnly(&dialog));
}

QColorDialog *NewColourChooser(QWidget *owner)
{
    auto *chooser = new QColorDialog(owner);
    chooser->setOption(QColorDialog::DontUseNativeDialog);
    FixDialogFrame(*chooser);
    return chooser;
}

void CentreOnScreen(QWidget &window)
{
    QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Before the first show the frame is not known yet; the client area stands in for it.
    const QRect frame = window.frameGeometry();
    const QPoint centre = screen->geometry().center();
    window.move(centre.x() - frame.width() / 2, centre.y() - frame.height() / 2);
}

} // namespace tumblo
