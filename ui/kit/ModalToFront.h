// SPDX-License-Identifier: GPL-3.0-or-later
// Brings the open modal window back in front whenever its main window is activated.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tumblo {

// While a modal window is open the main window takes no input, yet the modal one can be out of
// sight: minimised through Qt's own title bar on Wayland (where the program is never told), or
// pushed behind by a click on the main window. So whenever the main window is activated while a
// modal window is open, that window is shown normal, raised and activated.
class ModalToFront : public QObject {
public:
    explicit ModalToFront(QWidget *mainWindow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_main;
};

} // namespace tumblo
