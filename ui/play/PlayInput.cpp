// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard and the pads as the play window hears them.
#include "PlayInput.h"

#include "Gamepads.h"
#include "KeyCarryGuard.h"
#include "KeyCodes.h"
#include "LeaveWatch.h"
#include "PhysicalKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace tumblo {

PlayInput::PlayInput(QWidget &window, Target target)
    : QObject(&window), m_window(window), m_target(std::move(target)),
      m_keys([this](KeyRepeatFilter::Kind kind, int key) { filtered(kind, key); }),
      m_releaseGrace(this)
{
    m_releaseGrace.setSingleShot(true);
    m_releaseGrace.setInterval(kReleaseGraceMs);
    connect(&m_releaseGrace, &QTimer::timeout, this, &PlayInput::flushRelease);
    KeyCarryGuard::Keyboard keyboard;
    keyboard.down = [this] { return m_held.keysDown(); };
    keyboard.lastRelease = [this]() -> std::optional<KeyCarryGuard::Release> {
        if (const auto release = m_held.lastRelease())
            return KeyCarryGuard::Release{release->id, release->timestamp};
        return std::nullopt;
    };
    // Owned here, so that it never outlives the table it asks.
    m_keyGuard = new KeyCarryGuard(&window, std::move(keyboard), this);
    connect(new LeaveWatch(&window), &LeaveWatch::left, this, [this] { m_target.left(); });

    Gamepads::Target pads;
    pads.listening = [this] { return padsHeard(); };
    pads.running = m_target.running;
    pads.press = m_target.press;
    pads.release = m_target.release;
    pads.releasedAway = [this] {
        // Let go of in the read that saw the window listen again: nothing else tells of it.
        if (padsHeard())
            takeKeysBack();
    };
    pads.unplugged = m_target.unplugged;
    m_pads = new Gamepads(m_held, std::move(pads), this);
    // Key releases that go to the program's other windows.
    qApp->installEventFilter(this);
}

PlayInput::~PlayInput()
{
    qApp->removeEventFilter(this);
    // Before the table it asks goes.
    delete m_keyGuard;
}

bool PlayInput::mayAct() const { return !QApplication::activeModalWidget() && m_holds == 0; }

bool PlayInput::padsHeard() const { return m_window.isActiveWindow() && mayAct(); }

bool PlayInput::keyPressed(const QKeyEvent &event)
{
    // The play window takes no input while one of its modal windows is still winding up.
    if (!mayAct())
        return false;
    m_keys.press(PlayKeyOf(event), event.timestamp(), event.isAutoRepeat());
    return true;
}

void PlayInput::keyReleased(const QKeyEvent &event)
{
    m_keys.release(PlayKeyOf(event), event.timestamp());
    m_releaseGrace.start();
}

void PlayInput::flushRelease()
{
    // While a modal window is open the play window takes no input: a release held back just
    // before it opened waits until the command that opened it has finished (windowClosed).
    if (!mayAct())
        return;
    m_releaseGrace.stop();
    m_keys.flush();
}

void PlayInput::windowClosed()
{
    if (m_keys.hasPendingRelease())
        m_releaseGrace.start();
    takeKeysBack();
}

void PlayInput::takeKeysBack()
{
    if (!mayAct())
        return;
    const std::vector<std::uint16_t> keys = m_held.takeBack();
    if (!keys.empty())
        m_target.letGo(keys);
}

void PlayInput::forget(const std::vector<std::uint16_t> &keys) { m_held.letGo(keys); }

void PlayInput::letGoOfEverything()
{
    // A release held back a moment ago is real: nothing more comes from this keyboard now.
    m_releaseGrace.stop();
    m_keys.flush();
    // Pads included: a control still held when the player comes back holds nothing.
    m_held.letGoOfAll();
}

void PlayInput::startPads()
{
    // After the first paint: the pads wait for the window, not the other way round.
    QMetaObject::invokeMethod(m_pads, &Gamepads::start, Qt::QueuedConnection);
}

std::optional<std::vector<std::uint16_t>> PlayInput::unpluggedMeanwhile()
{
    m_pads->readNow();
    return m_pads->takeUnpluggedAway();
}

bool PlayInput::inWindow(const QObject *receiver) const
{
    if (receiver->isWidgetType())
        return static_cast<const QWidget *>(receiver)->window() == &m_window;
    return receiver == m_window.windowHandle();
}

bool PlayInput::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the program comes here: the type first.
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowActivate) {
        if (watched == &m_window && mayAct())
            takeKeysBack();
        return false;
    }
    if (type == QEvent::ApplicationStateChange) {
        // Keys let go of in another application send no release here.
        if (static_cast<QApplicationStateChangeEvent *>(event)->applicationState()
            != Qt::ApplicationActive)
            m_held.keyboardGone();
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    const auto &keyEvent = static_cast<const QKeyEvent &>(*event);
    const bool pressed = type == QEvent::KeyPress;
    if (const HeldKeys::KeyId id = KeyCarryGuard::keyId(keyEvent); id != 0)
        m_held.keyEvent(id, pressed, keyEvent.isAutoRepeat(), keyEvent.timestamp());
    const std::uint16_t key = VirtualKeyOf(PlayKeyOf(keyEvent));
    if (key == 0)
        return false;
    // X's repeat pairs end with a press: the last word wins.
    if (pressed || !keyEvent.isAutoRepeat())
        m_held.keyboardSeen(key, pressed, inWindow(watched));
    return false;
}

void PlayInput::filtered(KeyRepeatFilter::Kind kind, int qtKey)
{
    const std::uint16_t key = VirtualKeyOf(qtKey);
    // A key and a pad's control standing for it hold the key together, until the last lets go.
    if (kind == KeyRepeatFilter::Kind::Press) {
        m_held.keyboardPressed(key);
        m_target.press(key);
    } else if (m_held.keyboardReleased(key)) {
        m_target.release(key);
    }
}

} // namespace tumblo
