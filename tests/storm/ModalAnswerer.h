// SPDX-License-Identifier: GPL-3.0-or-later
// Answers whatever modal window is open, at random: a few control changes, then some way of closing.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

#include <QWidget>

namespace tumblo::test {
class ModalWatch;
}

namespace tumblo::storm {

class Dice;
class StormLog;

class ModalAnswerer : public QObject {
    Q_OBJECT
public:
    // frozenCheck runs with every modal window seen open and returns a fault, or an empty text.
    ModalAnswerer(Dice &dice, StormLog &log, std::function<QString()> frozenCheck);
    ~ModalAnswerer() override;

    void start();
    void stop();
    // The play window, for keys sent to it while a modal window blocks it; may be null.
    void setPlayWindow(QWidget *form) { m_form = form; }

    // The keys held through key events; each window that opens is sent their repeats, which
    // must not act on it.
    void setHeldKeys(std::function<std::vector<int>()> heldKeys) { m_heldKeys = std::move(heldKeys); }
    // Told of every key the answerer presses or lets go of: no longer held since before.
    void setKeyTouched(std::function<void(int)> touched) { m_keyTouched = std::move(touched); }

    // Level 9 and many start rows are favoured, so that games end quickly.
    void setFavourShortGames(bool favour) { m_favourShortGames = favour; }
    // The next start settings dialog is answered with level 9, many rows and "确定".
    void confirmShortGameNext() { m_shortGameNext = true; }

    // First fault seen (a window that would not close, play not frozen), or empty.
    const QString &fault() const { return m_fault; }
    int answered() const { return m_answered; }

private:
    void opened(QWidget *modal);
    void poll(QWidget *modal);
    void change(QWidget *modal);
    void close(QWidget *modal);
    void changeStartSettings(QWidget *modal);
    void changePieceSet(QWidget *modal);
    void changeRecords(QWidget *modal);
    void changeNameInput(QWidget *modal);
    void changeColour(QWidget *modal);
    void keyToPlayWindow();
    void repeatHeldKeys(QWidget *modal);
    void pressKey(QWidget *modal, Qt::Key key);
    void fail(const QString &text);

    Dice &m_dice;
    StormLog &m_log;
    std::function<QString()> m_frozenCheck;
    std::function<std::vector<int>()> m_heldKeys;
    std::function<void(int)> m_keyTouched;
    void touched(int key) { if (m_keyTouched) m_keyTouched(key); }
    // Timestamps of the X-style repeat pairs sent, far above those of QTest's events.
    quint64 m_repeatStamp = quint64(1) << 40;
    QPointer<QWidget> m_form;
    std::unique_ptr<test::ModalWatch> m_watch;
    // The modal windows seen open, innermost last (a question over the records dialog).
    struct Open {
        QPointer<QWidget> widget;
        int polls;
        int changesLeft;
        int closeTries;
    };
    std::vector<Open> m_open;
    int m_answered = 0;
    bool m_favourShortGames = true;
    bool m_shortGameNext = false;
    QString m_fault;
};

// A short name for the kind of a modal window: "records", "name input", "message box"...
QString ModalKind(const QWidget *modal);

} // namespace tumblo::storm
