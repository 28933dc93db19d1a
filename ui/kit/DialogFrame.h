// The fixed frame the option dialogs share: caption, client size, close box only, centred on the screen.
#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace tumblo {

// A fixed-size client area and a title bar with only the close box (no help button, no resizing).
void SetUpFixedDialog(QWidget &dialog, const QString &caption, QSize client);

// Places the window, frame included, in the middle of its screen.
void CentreOnScreen(QWidget &window);

} // namespace tumblo
