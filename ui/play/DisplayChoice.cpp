// SPDX-License-Identifier: GPL-3.0-or-later
// Display probing: an X connection opened and closed (X11Calls), a Wayland socket connected and closed.
#include "DisplayChoice.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tumblo {

namespace {

// Picks the Qt platform from four environment variables by trying the displays they name, Wayland
// before X, and turns failure of both into one printable line. ChooseDisplay only computes a
// DisplayChoice; ApplyDisplayChoice then writes it to the environment, which has to happen before
// Qt's application object is created and reads QT_QPA_PLATFORM. The probes are passed in as
// functions, so the choosing can run without touching a real display.
const char kAdvice[] = "; start Tumblo from a graphical desktop session.\n";

// A display name as the player set it, kept on one line.
QByteArray quoted(QByteArray name)
{
    for (char &c : name) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative, count
        // as below 0x20 and turn into '?'.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    return '"' + name + '"';
}

} // namespace

DisplayEnvironment DisplayEnvironment::current()
{
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"),
            qgetenv("XDG_RUNTIME_DIR")};
}

DisplayProbes DisplayProbes::real()
{
    return {CanOpenXDisplay, CanConnectWayland};
}

DisplayChoice ChooseDisplay(const DisplayEnvironment &environment, const DisplayProbes &probes)
{
    if (!environment.platform.isEmpty())
        return {};
    const bool hasX = !environment.display.isEmpty();
    const bool hasWayland = !environment.waylandDisplay.isEmpty();
    if (hasWayland) {
        const QByteArray socket = WaylandSocketPath(environment.waylandDisplay, environment.runtimeDir);
        // A failed Wayland attempt is not final: control falls through to X. A relative name such
        // as wayland-0 with no runtime folder gives an empty path and skips the probe.
        if (!socket.isEmpty() && probes.connectWayland(socket))
            return {QByteArrayLiteral("wayland"), {}};
    }
    if (hasX && probes.openX(environment.display))
        return {QByteArrayLiteral("xcb"), {}};

    QByteArray line = "tumblo: ";
    if (!hasX && !hasWayland)
        line += "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    else if (!hasWayland)
        line += "cannot open display " + quoted(environment.display);
    else if (!hasX)
        line += "cannot open Wayland display " + quoted(environment.waylandDisplay);
    else
        line += "cannot open display " + quoted(environment.display) + " or Wayland display "
                + quoted(environment.waylandDisplay);
    return {{}, line + kAdvice};
}

DisplayChoice ChooseDisplay()
{
    return ChooseDisplay(DisplayEnvironment::current(), DisplayProbes::real());
}

bool ApplyDisplayChoice(const DisplayChoice &choice)
{
    if (!choice.error.isEmpty())
        return false;
    if (!choice.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", choice.platform);
    return true;
}

QByteArray WaylandSocketPath(const QByteArray &waylandDisplay, const QByteArray &runtimeDir)
{
    if (waylandDisplay.startsWith('/'))
        return waylandDisplay;
    if (waylandDisplay.isEmpty() || runtimeDir.isEmpty())
        return {};
    return runtimeDir + '/' + waylandDisplay;
}

bool CanConnectWayland(const QByteArray &socketPath)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The size must stay strictly below that of sun_path, so that the zeroed struct supplies the
    // closing NUL after the copied bytes: with 108 bytes of room, the longest path taken is 107.
    if (socketPath.isEmpty() || socketPath.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, socketPath.constData(), socketPath.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

} // namespace tumblo
