// Every call to the Wayland compositor that Qt does not make for us.
#pragma once

class QWindow;

namespace tumblo {

// Asks the compositor to activate target with a token made for the last pointer press on owner's
// surface (xdg-activation). Qt asks with the serial of the last event of any kind, which after a
// click is the release: mutter grants activation only for a press, so its request was refused.
// False where the platform is not Wayland, the compositor has no xdg-activation, or the last press
// was not on owner; the caller then asks through Qt.
bool ActivateWithLastPress(QWindow &owner, QWindow &target);

// Starts following pointer presses; a no-op off Wayland. Call once the application exists.
void WatchPointerPresses();

} // namespace tumblo
