// Fixed dialog frames, the close box alone under openbox, and centring.
#include "DialogFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#if defined(TUMBLO_HAVE_XCB) && QT_CONFIG(xcb)
#define TUMBLO_SETS_WINDOW_TYPE
#include <QHash>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace tumblo {
namespace {

#ifdef TUMBLO_SETS_WINDOW_TYPE

// Interned once: the names are fixed and the program keeps its one connection.
xcb_atom_t dialogFrameAtom(xcb_connection_t *connection, const char *name)
{
    static QHash<QByteArray, xcb_atom_t> atoms;
    const auto known = atoms.constFind(name);
    if (known != atoms.cend())
        return *known;
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    if (atom != XCB_ATOM_NONE)
        atoms.insert(name, atom);
    return atom;
}

// The first value of a window's property, or the whole text of a string one.
QByteArray dialogFrameProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                        xcb_atom_t type)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 256), nullptr);
    QByteArray value;
    if (reply && reply->type == type)
        value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

// The name the running window manager gives itself (EWMH), empty without one.
QByteArray windowManagerName(xcb_connection_t *connection, xcb_window_t root)
{
    const QByteArray check = dialogFrameProperty(connection, root, dialogFrameAtom(connection, "_NET_SUPPORTING_WM_CHECK"),
                                          XCB_ATOM_WINDOW);
    if (check.size() < int(sizeof(xcb_window_t)))
        return {};
    xcb_window_t manager;
    std::memcpy(&manager, check.constData(), sizeof manager);
    return dialogFrameProperty(connection, manager, dialogFrameAtom(connection, "_NET_WM_NAME"),
                        dialogFrameAtom(connection, "UTF8_STRING"));
}

void typeAsToolbarUnderOpenbox(QWidget &window)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window.windowHandle())
        return;
    const xcb_window_t id = xcb_window_t(window.winId());
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen || windowManagerName(connection, screen->root) != "Openbox")
        return;
    const xcb_atom_t types[] = {dialogFrameAtom(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                dialogFrameAtom(connection, "_NET_WM_WINDOW_TYPE_DIALOG")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, dialogFrameAtom(connection, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 2, types);
    xcb_flush(connection);
}

#else

void typeAsToolbarUnderOpenbox(QWidget &) {}

#endif

// The window type is read when the window is mapped, so it is set on each show, before the map:
// Qt writes its own type whenever it creates the native window.
class CloseBoxOnly final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent())
            typeAsToolbarUnderOpenbox(*static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

void SetUpFixedDialog(QWidget &dialog, const QString &caption, QSize client)
{
    dialog.setWindowTitle(caption);
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    dialog.setFixedSize(client);
    KeepCloseBoxOnly(dialog);
}

void KeepCloseBoxOnly(QWidget &dialog)
{
    if (dialog.findChild<CloseBoxOnly *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    dialog.installEventFilter(new CloseBoxOnly(&dialog));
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
