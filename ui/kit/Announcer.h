// SPDX-License-Identifier: GPL-3.0-or-later
// Speaks short news to a screen reader: the game's state, without drawing anything.
#pragma once

#include <QTimer>
#include <QWidget>

namespace tumblo {

// A child of no size with the notification role. A screen reader speaks a notification as it
// appears, so each piece of news becomes its accessible name and the widget appears again.
// News said in one turn of the event loop replace each other: only the last one is spoken.
class Announcer final : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget *parent);

    void say(const QString &text);
    // Speaks what is pending now, before a window about to open takes the screen reader's voice.
    void flush();
    bool pending() const { return m_pending; }
    // The last news spoken.
    QString spoken() const { return accessibleName(); }

private:
    QString m_text;
    bool m_pending = false;
    QTimer m_timer;
};

} // namespace tumblo
