// SPDX-License-Identifier: GPL-3.0-or-later
// Lets a text cursor blink only for a while after the last key, click or change of focus.
#pragma once

#include <QObject>
#include <QTimer>

namespace tumblo {

// An application-wide event filter. Once a text field has had the focus for blinkMs without a
// key or a click, the application's cursors stop blinking and stay on, as desktops do: a window
// left open then wakes nothing. The next key, click or change of focus brings the blink back.
class CursorBlinkRest : public QObject {
    Q_OBJECT
public:
    static constexpr int kBlinkMs = 10000;

    // Installs itself on the application until destroyed, which brings the blink back. Without a
    // time given, the blink lasts restMs().
    explicit CursorBlinkRest(QObject *parent, int blinkMs = 0);

    // How long the game's own cursors blink: kBlinkMs, or what a test set so as not to wait it out.
    static int restMs();
    static void setRestMsForTesting(int ms);
    ~CursorBlinkRest() override;

    bool resting() const { return m_flashMs != 0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rest();
    void wake();

    QTimer m_rest;
    // The flash time put aside while resting; 0 while the cursor blinks.
    int m_flashMs = 0;
};

} // namespace tumblo
