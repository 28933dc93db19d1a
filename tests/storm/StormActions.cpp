// SPDX-License-Identifier: GPL-3.0-or-later
// The storm's actions: keys, typed characters, the Start button, the menu, timer ticks and the record file.
#include "StormDriver.h"

#include "ActiveWindow.h"
#include "AppWindows.h"
#include "KeyCodes.h"
#include "PlayInput.h"
#include "TForm1.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QPushButton>
#include <QTest>

namespace tumblo::storm {
namespace {

const int kGameKeys[] = {Qt::Key_P,      Qt::Key_Down,   Qt::Key_Left,  Qt::Key_Right, Qt::Key_Up,
                         Qt::Key_Control, Qt::Key_Insert, Qt::Key_Return, Qt::Key_Enter,
                         Qt::Key_Delete};

constexpr char kCheatCode[] = "Q MARS DOG";

QString keyName(int qtKey) { return QKeySequence(qtKey).toString(); }

} // namespace

void StormDriver::act()
{
    if (m_log.actions() < m_calmUntil) {
        // A stretch of plain play: moves only, so that the game runs on to its end.
        playKeyAction();
        return;
    }
    // Weights: keys dominate, as they do in play; the menu and the button are frequent enough to
    // meet every state.
    const int roll = m_dice.below(100);
    if (roll < 50)
        keyAction();
    else if (roll < 60)
        typeAction();
    else if (roll < 62)
        cheatSequence();
    else if (roll < 67)
        startButton();
    else if (roll < 82)
        menuCommand();
    else if (roll < 95)
        timerHandler();
    else if (roll < 97)
        leaveAction();
    else if (roll < 99)
        recordFileAction();
    else
        playStretch();
}

void StormDriver::playStretch()
{
    // About one to three seconds of play.
    m_calmUntil = m_log.actions() + m_dice.between(60, 180);
    if (m_dice.chance(0.5)) {
        m_calmUntil += 90; // the level banner comes first
        // A short game: level 9 over many start rows ends within the stretch.
        m_log.action("play stretch", QStringLiteral("short game until action %1").arg(m_calmUntil));
        m_answerer.confirmShortGameNext();
        countOpening(form().T1);
        form().T1->trigger();
        form().N1->trigger();
        // Now and then Down is held through the end of the game into the windows that follow.
        if (m_held.count(Qt::Key_Down) == 0 && m_dice.chance(0.5))
            noteHeld(Qt::Key_Down, pressGameKey(Qt::Key_Down, false, true));
        return;
    }
    // Start first where no game runs: that depends on the game's timers, so it is no new action.
    m_log.action("play stretch", QStringLiteral("play until action %1").arg(m_calmUntil));
    if (form().game.GameOver != 0 || form().game.Paused != 0)
        form().SpeedButton1Click();
}

void StormDriver::playKeyAction()
{
    // Down is held most of the time: pieces land fast and the well fills.
    static const int moves[] = {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left,
                                Qt::Key_Right, Qt::Key_Control, Qt::Key_Insert, Qt::Key_Return,
                                Qt::Key_Delete};
    const int key = m_dice.pick(moves);
    if (m_held.count(key) != 0 && m_dice.chance(key == Qt::Key_Down ? 0.2 : 0.7)) {
        releaseGameKey(key);
        noteReleased(key);
    } else if (m_held.count(key) == 0) {
        noteHeld(key, pressGameKey(key, false));
    } else {
        pressGameKey(key, true);
    }
}

bool StormDriver::pressGameKey(int qtKey, bool autoRepeat, bool eventsOnly)
{
    const Qt::Key key = Qt::Key(qtKey);
    switch (m_dice.below(eventsOnly ? 2 : 3)) {
    case 0:
        m_log.action("key press", QStringLiteral("press %1 (window system)").arg(keyName(key)));
        QTest::keyPress(form().windowHandle(), key);
        return true;
    case 1: {
        m_log.action("key press", QStringLiteral("press %1 (event%2)")
                                      .arg(keyName(key), autoRepeat ? ", auto-repeat" : ""));
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(&form(), &event);
        return true;
    }
    default: {
        m_log.action("key press", QStringLiteral("FormOnKeyDown %1").arg(keyName(key)));
        std::uint16_t code = VirtualKeyOf(key);
        form().FormOnKeyDown(code);
        return false;
    }
    }
}

void StormDriver::noteHeld(int qtKey, bool throughEvents)
{
    m_held.insert(qtKey);
    if (throughEvents)
        m_heldByEvents.insert(qtKey);
}

void StormDriver::noteReleased(int qtKey)
{
    m_held.erase(qtKey);
    m_heldByEvents.erase(qtKey);
}

void StormDriver::leaveAction()
{
    TForm1 &f = form();
    const Game &g = f.game;
    // A release still held back came before the leaving, and may itself pause (P): leaving
    // takes it first, so the state to judge by is the one after it.
    f.input().flushRelease();
    const QString caption = f.SpeedButton1->text();
    const bool running = caption == QStringLiteral("暂停");
    const Byte gameOver = g.GameOver;
    // Leaving starts from the play window with the keyboard, as a player would.
    SetActiveWindow(&f);
    const bool minimise = m_dice.chance(0.5);
    m_log.action(minimise ? "minimise and restore" : "focus loss and return",
                 minimise ? QStringLiteral("minimise, then restore")
                          : QStringLiteral("another program takes the keyboard, then gives it back"));
    if (minimise)
        f.showMinimized();
    else
        SetActiveWindow(nullptr);
    // The keys are let go of over there; the game hears no release.
    m_held.clear();
    m_heldByEvents.clear();

    QStringList faults;
    const int held = g.DownHeld + g.LeftHeld + g.RightHeld + g.CwHeld + g.CcwHeld;
    if (running && held != 0)
        faults << QStringLiteral("%1 held flags survived leaving a running game").arg(held);
    if (g.PauseKeyHeld != 0)
        faults << QStringLiteral("P's held flag survived leaving");
    if (running && (g.Paused != 1 || f.SpeedButton1->text() != QStringLiteral("继续")))
        faults << QStringLiteral("a running game did not pause on leaving");
    if (!running && (f.SpeedButton1->text() != caption || g.GameOver != gameOver))
        faults << QStringLiteral("leaving changed a game that was not running (\"%1\" to \"%2\")")
                      .arg(caption, f.SpeedButton1->text());
    settle(m_dice.below(30));
    if (minimise)
        f.showNormal();
    SetActiveWindow(&f);
    if (running && f.SpeedButton1->text() != QStringLiteral("继续"))
        faults << QStringLiteral("the game resumed by itself on coming back");
    if (!faults.isEmpty() && m_leaveFault.isEmpty())
        m_leaveFault = faults.join(u'\n');
}

void StormDriver::releaseGameKey(int qtKey)
{
    const Qt::Key key = Qt::Key(qtKey);
    switch (m_dice.below(3)) {
    case 0:
        m_log.action("key release", QStringLiteral("release %1 (window system)").arg(keyName(key)));
        QTest::keyRelease(form().windowHandle(), key);
        break;
    case 1: {
        m_log.action("key release", QStringLiteral("release %1 (event)").arg(keyName(key)));
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&form(), &event);
        break;
    }
    default: {
        m_log.action("key release", QStringLiteral("FormOnKeyUp %1").arg(keyName(key)));
        std::uint16_t code = VirtualKeyOf(key);
        form().FormOnKeyUp(code);
        break;
    }
    }
}

void StormDriver::keyAction()
{
    const int key = m_dice.pick(kGameKeys);
    const bool held = m_held.count(key) != 0;
    if (held && m_dice.chance(0.25)) {
        if (m_dice.chance(0.5)) {
            pressGameKey(key, true);
        } else {
            // The X way of repeating: a release and a press with one timestamp.
            m_log.action("key repeat pair", QStringLiteral("release+press %1, one timestamp")
                                                .arg(keyName(key)));
            const quint64 stamp = quint64(m_clock.elapsed()) + 1;
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            release.setTimestamp(stamp);
            QCoreApplication::sendEvent(&form(), &release);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            press.setTimestamp(stamp);
            QCoreApplication::sendEvent(&form(), &press);
        }
    } else if (held) {
        releaseGameKey(key);
        noteReleased(key);
    } else {
        noteHeld(key, pressGameKey(key, false));
    }
}

void StormDriver::typeCharacter(char ch)
{
    if (m_dice.chance(0.5))
        QTest::keyClick(form().windowHandle(), ch);
    else
        form().FormKeyPress(QChar::fromLatin1(ch));
}

void StormDriver::typeAction()
{
    static const char characters[] = "abcdefghijklmnopqrstuvwxyz0123456789QMARSDOG ";
    const char ch = characters[m_dice.below(int(sizeof characters) - 1)];
    m_log.action("typed character", QStringLiteral("type '%1'").arg(QLatin1Char(ch)));
    typeCharacter(ch);
}

void StormDriver::cheatSequence()
{
    // Now and then with a slip, which must leave the mode as it was.
    const int slip = m_dice.chance(0.2) ? m_dice.below(10) : -1;
    m_log.action("hidden sequence", QStringLiteral("type \"Q MARS DOG\"%1")
                                        .arg(slip >= 0 ? QStringLiteral(" slipping at %1").arg(slip)
                                                       : QString()));
    for (int i = 0; i < 10; ++i)
        typeCharacter(i == slip ? 'x' : kCheatCode[i]);
}

void StormDriver::startButton()
{
    QPushButton *button = form().SpeedButton1;
    switch (m_dice.below(4)) {
    case 0: {
        m_log.action("start button", QStringLiteral("click Start (window system)"));
        const QPoint centre = button->mapTo(&form(), button->rect().center());
        QTest::mouseClick(form().windowHandle(), Qt::LeftButton, {}, centre);
        break;
    }
    case 1:
        m_log.action("start button", QStringLiteral("click Start (event)"));
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    case 2:
        m_log.action("start button", QStringLiteral("Start click()"));
        button->click();
        break;
    default:
        m_log.action("start button", QStringLiteral("SpeedButton1Click"));
        form().SpeedButton1Click();
        break;
    }
}

void StormDriver::menuCommand()
{
    TForm1 &f = form();
    // Start settings twice as often: that is where games are made short enough to end.
    QAction *const actions[] = {f.N1, f.S1, f.T1, f.T1, f.B1, f.C2, f.A2, f.C1, f.A1};
    // Exit now and then: the next program builds its windows again on their first opening.
    QAction *action = m_dice.chance(0.05) ? f.X1 : m_dice.pick(actions);
    const QString name = action->text();
    m_log.action("menu " + QString(name).remove(u'&').toStdString(),
                 QStringLiteral("menu %1").arg(name));
    countOpening(action);
    action->trigger();
}

void StormDriver::countOpening(const QAction *action)
{
    // Whether this opening builds its window: a program re-created after exit starts without.
    TForm1 &f = form();
    const AppWindows &w = f.windows();
    const struct {
        const QAction *command;
        const char *window;
        bool built;
    } windows[] = {{f.S1, "records", w.Form3.built() != nullptr},
                   {f.T1, "settings", w.BtnBottomDlg.built() != nullptr},
                   {f.B1, "pieces", w.Form2.built() != nullptr},
                   {f.C1, "help", w.Form4.built() != nullptr}};
    for (const auto &window : windows)
        if (action == window.command) {
            auto &[first, later] = m_openings[QString::fromLatin1(window.window)];
            ++(window.built ? later : first);
        }
}

void StormDriver::timerHandler()
{
    TForm1 &f = form();
    // A tick a little early: only a timer that is on may tick. Whether it is on depends on the
    // game's timers, so the action is the same either way.
    const struct {
        const char *name;
        ChangeTimer *timer;
        void (TForm1::*handler)();
    } timers[] = {{"Timer1Timer", f.Timer1, &TForm1::Timer1Timer},
                  {"Timer2Timer", f.Timer2, &TForm1::Timer2Timer},
                  {"Timer3Timer", f.Timer3, &TForm1::Timer3Timer},
                  {"Timer4Timer", f.Timer4, &TForm1::Timer4Timer}};
    const auto &chosen = timers[m_dice.below(4)];
    m_log.action(chosen.name, QStringLiteral("%1 if on").arg(QLatin1String(chosen.name)));
    if (chosen.timer->isEnabled())
        (f.*chosen.handler)();
}

} // namespace tumblo::storm
