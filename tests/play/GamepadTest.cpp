// SPDX-License-Identifier: GPL-3.0-or-later
// Game controllers through SDL's virtual pads: each control as its key, when pads are not heard,
// plugging and unplugging, and reads driven by a stand-in for a pad's device node.
#include "PlayFixture.h"

#include "ActiveWindow.h"
#include "Gamepads.h"
#include "HeldKeys.h"
#include "KeyCodes.h"
#include "PadReader.h"
#include "PlayInput.h"
#include "SysInputFixture.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include <SDL.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tumblo::test {
namespace {

// One of the pad's controls: a button, or the left stick pushed to a value.
struct Control {
    const char *name;
    // At 0 or more, set() presses a button and ignores the two fields below. Since 0 is itself a
    // button (A), -1 is what marks a stick control.
    int button = -1;
    int axis = -1;
    Sint16 value = 0;
};

const Control kDpadLeft{"D-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT};
const Control kDpadRight{"D-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
const Control kDpadDown{"D-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN};
const Control kSouth{"A", SDL_CONTROLLER_BUTTON_A};
const Control kEast{"B", SDL_CONTROLLER_BUTTON_B};
const Control kStart{"Start", SDL_CONTROLLER_BUTTON_START};

// What a key or a control has done to play.
struct Snapshot {
    BoardGrid board;
    Byte pieceX, pieceY, down, left, right, cw, ccw, pause, repeat;
    // Timer1's interval. A held Down shows here, as it swaps the level's interval for the soft
    // drop's.
    int fallInterval;
    bool repeating;
    // Compares the whole board and every flag, so a test that expects no change also catches a
    // side effect it did not name.
    bool operator==(const Snapshot &) const = default;
};

// A running game with one virtual pad plugged in. Tests move a control with set(), which also
// makes the pads read at once, so the effect on play can be checked on the next line without
// waiting for a timer.
class GamepadTest : public PlayTest {
protected:
    void SetUp() override
    {
        // The order matters: the random value is queued before startGame() draws from it, and the
        // window must be active before any pad is used, since pads are not heard otherwise.
        PlayTest::SetUp();
        random.Add({0.2}); // a piece whose turns show, then the same again
        startGame();
        form().Timer1Timer(); // the first piece at its entry position
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
        if (m_viaModule)
            form().input().pads().setModulePath(QStringLiteral(TUMBLO_PADS_MODULE));
        else
            form().input().pads().setOpener(&tumblo_open_pad_reader);
        if (m_fakeNode) {
            // Virtual pads have no device node: a socket pair stands in for the pads' one.
            ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, m_node),
                      0);
            // Virtual pads come with an empty path and get a duplicate of m_node[0], so closing
            // that descriptor leaves the fixture's own open for TearDown(). Any other path fails
            // with -1.
            form().input().pads().setNodeOpener([this](const std::string &path) {
                return path.empty() ? fcntl(m_node[0], F_DUPFD_CLOEXEC, 0) : -1;
            });
        }
        // Opened only after the module path or opener and the node opener are chosen, and before
        // the first pad is attached.
        ASSERT_TRUE(form().input().pads().openReader()) << SDL_GetError();
        m_pads.push_back(plugIn());
        ASSERT_NE(m_pads.back(), nullptr) << SDL_GetError();
    }

    void TearDown() override
    {
        // Ends because unplug() erases the pad from m_pads. It has to run before the base
        // TearDown(), as each unplug still reads through the form.
        while (!m_pads.empty())
            unplug(m_pads.back());
        PlayTest::TearDown();
        for (int fd : m_node)
            if (fd >= 0)
                close(fd);
    }

    // A virtual pad, taken up and heard from the next read on.
    SDL_Joystick *plugIn()
    {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                                    SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        // The index from attaching holds only until the device list changes, so it is turned into
        // a handle at once. Tests keep the handle and look the index up again through
        // deviceIndex().
        SDL_Joystick *pad = index < 0 ? nullptr : SDL_JoystickOpen(index);
        // Two reads, so that a control moved straight after plugIn() already counts.
        form().input().pads().readNow();
        form().input().pads().readNow();
        return pad;
    }

    // With read false the removal stays unread, which lets a test queue more device changes to be
    // handled in the same read.
    void unplug(SDL_Joystick *pad, bool read = true)
    {
        // Detaching wants a device index, and finding that needs the open handle, so the close
        // comes second.
        SDL_JoystickDetachVirtual(deviceIndex(pad));
        SDL_JoystickClose(pad);
        std::erase(m_pads, pad);
        if (read)
            form().input().pads().readNow();
    }

    static int deviceIndex(SDL_Joystick *pad)
    {
        // Device indices shift as pads come and go, while the instance ID stays with its pad. The
        // result is -1 when the pad is no longer listed.
        const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id)
                return i;
        return -1;
    }

    void set(const Control &control, bool down, SDL_Joystick *pad = nullptr)
    {
        // Without a pad given, the first one plugged in is meant. For a stick, down pushes it to
        // the control's value and up returns it to the centre, 0.
        pad = pad ? pad : m_pads.front();
        if (control.button >= 0)
            SDL_JoystickSetVirtualButton(pad, control.button, down ? 1 : 0);
        else
            SDL_JoystickSetVirtualAxis(pad, control.axis, down ? control.value : 0);
        form().input().pads().readNow();
    }

    // Through the window, as the keyboard sends it; a release taken at once.
    void key(int qtKey, bool down)
    {
        // A key release is held back for a moment as a possible auto-repeat. Without the flush
        // below, the held flag would still be 1 when this returns.
        QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, Qt::NoModifier);
        QApplication::sendEvent(&form(), &event);
        if (!down)
            form().input().flushRelease();
    }

    Snapshot snapshot()
    {
        const Game &g = game();
        // Filled by position: the order must follow Snapshot's fields. Most of them are Bytes, so
        // two swapped values would still compile and only mislead the comparisons.
        return {g.Board,    g.PieceX, g.PieceY, g.DownHeld,  g.LeftHeld,
                g.RightHeld, g.CwHeld, g.CcwHeld, g.PauseKeyHeld, g.RepeatOn,
                form().Timer1->interval(), form().Timer2->isEnabled()};
    }

    // Told from the button's caption, which offers a pause only while play goes on. A stopped game
    // shows 开始 or 继续 instead.
    bool running() { return form().SpeedButton1->text() == QStringLiteral("暂停"); }

    // The pads TearDown() still has to unplug. The front one is the default for set(), and a
    // second pad goes to the back.
    std::vector<SDL_Joystick *> m_pads;
    // This and m_fakeNode are read in SetUp(), so a derived fixture has to set them in its
    // constructor. A test body would be too late.
    bool m_viaModule = false;
    bool m_fakeNode = false;
    // End 0 is what the reader watches, through a duplicate; a test writes to end 1 to make it
    // readable. The value -1 means never opened, and TearDown() skips it.
    int m_node[2] = {-1, -1};
};

// The same press and release by a control and by its key, from the same game.
struct AsKeyCase {
    Control control;
    std::uint16_t key;
};

class GamepadAsKeyTest : public GamepadTest, public ::testing::WithParamInterface<AsKeyCase> {};

TEST_P(GamepadAsKeyTest, ControlActsAsItsKey)
{
    const auto [control, key] = GetParam();
    // A copy of the whole game, so that the key can be tried from exactly the state the pad
    // started from.
    const Game start = game();
    const Snapshot before = snapshot();
    set(control, true);
    const Snapshot padDown = snapshot();
    set(control, false);
    const Snapshot padUp = snapshot();

    game() = start;
    // The timers live in the form and not in Game, so assigning the copy back does not rewind
    // them. Left alone, the key's run would start with whatever the pad's run left in them.
    form().Timer1->setInterval(before.fallInterval);
    form().Timer2->setEnabled(before.repeating);
    std::uint16_t k = key;
    form().FormOnKeyDown(k);
    const Snapshot keyDown = snapshot();
    form().FormOnKeyUp(k);
    // Guards the two comparisons below: if neither the key nor the control did anything, they
    // would match without proving anything.
    EXPECT_NE(keyDown, before) << "the key does something";
    EXPECT_EQ(padDown, keyDown);
    EXPECT_EQ(padUp, snapshot());
}

INSTANTIATE_TEST_SUITE_P(
    EveryControl, GamepadAsKeyTest,
    ::testing::Values(AsKeyCase{kDpadLeft, kVkLeft}, AsKeyCase{kDpadRight, kVkRight},
                      AsKeyCase{kDpadDown, kVkDown}, AsKeyCase{kSouth, kVkCtrl},
                      AsKeyCase{kEast, kVkEnter},
                      AsKeyCase{{"stick left", -1, SDL_CONTROLLER_AXIS_LEFTX, -20000}, kVkLeft},
                      AsKeyCase{{"stick right", -1, SDL_CONTROLLER_AXIS_LEFTX, 20000}, kVkRight},
                      AsKeyCase{{"stick down", -1, SDL_CONTROLLER_AXIS_LEFTY, 20000}, kVkDown}),
    [](const auto &info) {
        std::string name = info.param.control.name;
        // Test names may not hold spaces or hyphens, so "D-pad left" becomes "Dpadleft".
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name;
    });

TEST_F(GamepadTest, StickUnderHalfWayOrUpDoesNothing)
{
    const Snapshot before = snapshot();
    // 16000 lies just short of the 16384 at which a push counts. Up goes to the very end of its
    // range, because it has no key at any distance.
    for (const Control &c : {Control{"left", -1, SDL_CONTROLLER_AXIS_LEFTX, -16000},
                              Control{"right", -1, SDL_CONTROLLER_AXIS_LEFTX, 16000},
                              Control{"down", -1, SDL_CONTROLLER_AXIS_LEFTY, 16000},
                              Control{"up", -1, SDL_CONTROLLER_AXIS_LEFTY, -32768}}) {
        set(c, true);
        EXPECT_EQ(snapshot(), before) << c.name;
        set(c, false);
    }
}

TEST_F(GamepadTest, HeldDpadRepeatsLikeAHeldArrow)
{
    EXPECT_EQ(form().input().pads().readIntervalMs(), Gamepads::kRunningReadMs);
    const Byte x0 = game().PieceX;
    set(kDpadLeft, true);
    EXPECT_EQ(game().PieceX, x0 - 1);
    // The press itself accounts for one column. The other two can come only from the repeat, as
    // nothing is pressed again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return game().PieceX <= x0 - 3; }, 5000))
        << "the repeat moves it on while held";
    set(kDpadLeft, false);
    EXPECT_FALSE(form().Timer2->isEnabled());
    EXPECT_EQ(game().RepeatOn, 0);
}

TEST_F(GamepadTest, StartActsOnReleaseAndPausedPadsAreReadRarely)
{
    set(kStart, true);
    // The press only raises PauseKeyHeld. The release is what pauses, and the next release
    // continues.
    EXPECT_TRUE(running());
    EXPECT_EQ(game().PauseKeyHeld, 1);
    set(kStart, false);
    EXPECT_FALSE(running());
    EXPECT_EQ(game().Paused, 1);
    EXPECT_EQ(form().input().pads().readIntervalMs(), Gamepads::kIdleReadMs);
    set(kStart, true);
    set(kStart, false);
    EXPECT_TRUE(running());
}

// With a key or another pad holding the same move, the move ends with the last release.
enum class Holder { Key, Pad, OtherPad };
std::string holderName(Holder h)
{
    switch (h) {
    case Holder::Key: return "Key";
    case Holder::Pad: return "Pad";
    case Holder::OtherPad: return "OtherPad";
    }
    // Reached only by a value outside the enum, as each named one returns above.
    return {};
}

struct TogetherCase {
    Holder first, second;
};

class GamepadTogetherTest : public GamepadTest,
                            public ::testing::WithParamInterface<TogetherCase> {
protected:
    // Pad is the front pad and OtherPad the back one. With a single pad plugged in both would be
    // the same, so the test adds a second before it uses OtherPad.
    void hold(Holder h, bool down)
    {
        if (h == Holder::Key)
            key(Qt::Key_Left, down);
        else
            set(kDpadLeft, down, h == Holder::Pad ? m_pads.front() : m_pads.back());
    }
};

TEST_P(GamepadTogetherTest, TheMoveEndsWithTheLastRelease)
{
    const auto [first, second] = GetParam();
    if (first == Holder::OtherPad || second == Holder::OtherPad)
        m_pads.push_back(plugIn());
    const Byte x0 = game().PieceX;
    hold(first, true);
    hold(second, true);
    EXPECT_EQ(game().PieceX, x0 - 1) << "one move for both";
    // One holder remains, so neither the flag nor the repeat timer may change yet. Both go with
    // the second release.
    hold(first, false);
    EXPECT_EQ(game().LeftHeld, 1);
    EXPECT_TRUE(form().Timer2->isEnabled());
    hold(second, false);
    EXPECT_EQ(game().LeftHeld, 0);
    EXPECT_FALSE(form().Timer2->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Holders, GamepadTogetherTest,
                         ::testing::Values(TogetherCase{Holder::Key, Holder::Pad},
                                           TogetherCase{Holder::Pad, Holder::Key},
                                           TogetherCase{Holder::Pad, Holder::OtherPad}),
                         [](const auto &info) {
                             return holderName(info.param.first) + "Then"
                                    + holderName(info.param.second);
                         });

// A move held by the keyboard or a pad when the game ends, a window opens or the player leaves,
// and let go of there: in what follows, either holder's press and release act as they should.
enum class Moment { End, Window, Leave };
struct Move {
    const char *name;
    int qtKey;
    Control control;
};
// HeldCase refers to these by index. In each row the key and the control stand for the same move:
// Ctrl and A both turn the piece.
const Move kMoves[] = {{"Down", Qt::Key_Down, kDpadDown},
                       {"Left", Qt::Key_Left, kDpadLeft},
                       {"Right", Qt::Key_Right, kDpadRight},
                       {"Turn", Qt::Key_Control, kSouth}};

struct HeldCase {
    Moment moment;
    Holder first, next;
    int move; // in kMoves
};

// Found by the test library through the argument's namespace, so it has to stay beside HeldCase.
// Without it a failure would show the case as raw bytes.
void PrintTo(const HeldCase &c, std::ostream *os)
{
    *os << int(c.moment) << holderName(c.first) << holderName(c.next) << kMoves[c.move].name;
}

class HeldKeysTest : public GamepadTest, public ::testing::WithParamInterface<HeldCase> {
protected:
    void hold(Holder h, const Move &move, bool down)
    {
        if (h == Holder::Key)
            key(move.qtKey, down);
        else
            set(move.control, down);
    }

    // Let go of where the play window does not hear it.
    void letGoElsewhere(Holder h, const Move &move, QWidget *modal)
    {
        // The pad's control really goes up and is read, but while the play window is not
        // listening.
        if (h == Holder::Pad) {
            set(move.control, false);
        } else if (modal) {
            // The key's release goes where the keyboard would send it while a window is open: to
            // its focused widget, or to the window itself if none has the focus.
            QWidget *to = modal->focusWidget() ? modal->focusWidget() : modal;
            QKeyEvent release(QEvent::KeyRelease, move.qtKey, Qt::NoModifier);
            QApplication::sendEvent(to, &release);
        }
        // Left for another program: its release never comes here.
    }
};

TEST_P(HeldKeysTest, AMoveLetGoOfElsewhereActsAgainInWhatFollows)
{
    // first makes the hold that is let go of elsewhere, and next presses the same move afterwards.
    // When they differ, this shows that one holder's lost release does not block the other.
    const auto [moment, first, next, index] = GetParam();
    const Move &move = kMoves[index];
    hold(first, move, true);
    bool opened = false;
    switch (moment) {
    case Moment::End:
    case Moment::Window:
        // Prepared before the call that opens the window, because EndGame() and S1Click() return
        // only once it has closed. The opened flag proves the answer ran.
        AnswerModals(&form(), 1, [&](QWidget *modal) {
            opened = true;
            letGoElsewhere(first, move, modal);
            modal->close();
        });
        if (moment == Moment::End) {
            form().EndGame();
            ASSERT_TRUE(opened);
            form().SpeedButton1Click(); // the next game
            // A new game needs the same start as in SetUp(): the tick after this brings the first
            // piece to its entry position, so the move has something to act on.
            runBannerOut();
            form().Timer1Timer();
        } else {
            form().S1Click();
            ASSERT_TRUE(opened);
        }
        break;
    case Moment::Leave:
        QApplication::setActiveWindow(nullptr);
        letGoElsewhere(first, move, nullptr);
        QApplication::setActiveWindow(&form());
        // Leaving paused the game, so this click continues it.
        form().SpeedButton1Click(); // continued
        break;
    }
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &form(); }, 2000));
    // The first read back drops whatever is found pressed. Done here, it cannot swallow the press
    // the test is about.
    form().input().pads().readNow();
    ASSERT_TRUE(running());

    const Snapshot before = snapshot();
    hold(next, move, true);
    EXPECT_NE(snapshot(), before) << "the press acts";
    hold(next, move, false);
    // After a full press and release nothing may linger: no held flag, no repeat, and the fall
    // back at the level's own interval.
    EXPECT_EQ(game().DownHeld + game().LeftHeld + game().RightHeld + game().CwHeld, 0);
    EXPECT_EQ(game().RepeatOn, 0);
    EXPECT_FALSE(form().Timer2->isEnabled());
    EXPECT_EQ(form().Timer1->interval(), game().LevelIntervals[game().Level]);
}

// Three moments, two first holders, two next holders and four moves make 48 cases.
std::vector<HeldCase> heldCases()
{
    std::vector<HeldCase> cases;
    for (Moment m : {Moment::End, Moment::Window, Moment::Leave})
        for (Holder first : {Holder::Key, Holder::Pad})
            for (Holder next : {Holder::Key, Holder::Pad})
                for (int move = 0; move < int(std::size(kMoves)); ++move)
                    cases.push_back({m, first, next, move});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryWay, HeldKeysTest, ::testing::ValuesIn(heldCases()),
                         [](const auto &info) {
                             const HeldCase &c = info.param;
                             const char *moment = c.moment == Moment::End      ? "End"
                                                  : c.moment == Moment::Window ? "Window"
                                                                               : "Leave";
                             // All four fields go into the name, as in "EndKeyThenPadLeft", which
                             // keeps the 48 names distinct.
                             return std::string(moment) + holderName(c.first) + "Then"
                                    + holderName(c.next) + kMoves[c.move].name;
                         });

TEST_F(GamepadTest, NotHeardWhileAModalWindowIsOpen)
{
    set(kSouth, true); // held as the window opens
    // Taken with A down, so cw is 1 here. The expected state further down is this one with cw
    // cleared.
    const Snapshot before = snapshot();
    AnswerModals(&form(), 1, [&](QWidget *modal) {
        set(kSouth, false);
        // These stay down past the closing, A included for a second time, so the first read back
        // finds all four pressed and has to ignore them.
        for (const Control &c : {kDpadLeft, kEast, kStart, kSouth})
            set(c, true);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    });
    form().S1Click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &form(); }, 2000));
    // Makes that first read while the controls are still down. Their releases then follow as
    // releases of presses that never counted.
    form().input().pads().readNow();
    for (const Control &c : {kDpadLeft, kEast, kStart, kSouth})
        set(c, false);
    // A was let go of there: here too, without a turn.
    Snapshot letGo = before;
    letGo.cw = 0;
    EXPECT_EQ(snapshot(), letGo) << "nothing pressed there acts here, nor its release";
    EXPECT_TRUE(running());
    set(kDpadLeft, true); // heard again
    EXPECT_EQ(game().LeftHeld, 1);
}

TEST_F(GamepadTest, NotHeardWhileTheWindowIsNotActive)
{
    SetActiveWindow(nullptr); // the player leaves: the game pauses
    ASSERT_FALSE(running());
    set(kStart, true);
    set(kStart, false);
    set(kDpadDown, true); // still held on coming back
    // Start was pressed and released while away, which in an active window would have continued
    // the game.
    EXPECT_FALSE(running());
    SetActiveWindow(&form());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    // D-pad down is still held and gets noted as pressed away, while Start, up again by now, is
    // free to act on its next press.
    form().input().pads().readNow();
    set(kStart, true);
    set(kStart, false);
    EXPECT_TRUE(running());
    set(kDpadDown, false);
    EXPECT_EQ(form().Timer1->interval(), game().LevelIntervals[game().Level])
        << "a control held across the leave does nothing";
}

TEST_F(GamepadTest, UnpluggingLetsGoOfWhatItHeldAndPauses)
{
    key(Qt::Key_Down, true); // the keyboard's hold stays
    set(kDpadDown, true);
    set(kDpadLeft, true);
    set(kSouth, true);
    set(kStart, true);
    ASSERT_EQ(game().LeftHeld + game().CwHeld + game().PauseKeyHeld, 3);
    ASSERT_TRUE(running());
    unplug(m_pads.front());
    EXPECT_EQ(game().LeftHeld, 0);
    EXPECT_EQ(game().CwHeld, 0);
    EXPECT_EQ(game().PauseKeyHeld, 0);
    EXPECT_EQ(game().RepeatOn, 0);
    EXPECT_FALSE(form().Timer2->isEnabled());
    // Down was held by both the key and the pad. The unplug takes away only the pad's share, so
    // the flag stays up.
    EXPECT_EQ(game().DownHeld, 1);
    EXPECT_FALSE(running());
    EXPECT_EQ(game().Paused, 1);
    EXPECT_EQ(form().input().pads().readIntervalMs(), 0) << "no pad left to read";
}

TEST_F(GamepadTest, UnpluggedWhileAWindowIsOpenPausesOnceItHasClosed)
{
    set(kDpadLeft, true);
    ASSERT_EQ(game().LeftHeld, 1);
    bool runningThere = false;
    AnswerModals(&form(), 1, [&](QWidget *modal) {
        // unplug() reads at once, inside the open window. The pause is put off until S1Click() has
        // closed it.
        unplug(m_pads.front());
        runningThere = running();
        modal->close();
    });
    form().S1Click();
    EXPECT_TRUE(runningThere) << "nothing changes while the window is open";
    EXPECT_FALSE(running());
    EXPECT_EQ(game().Paused, 1);
    EXPECT_EQ(game().LeftHeld, 0);
    EXPECT_FALSE(form().Timer1->isEnabled()) << "the frame did not start the fall timer again";
    EXPECT_FALSE(form().Timer2->isEnabled());
    // The call hands out the note of an unplug made while away and clears it. Closing the window
    // has already used it.
    EXPECT_FALSE(form().input().pads().takeUnpluggedAway()) << "taken once";
}

TEST_F(GamepadTest, AControlPressedAwayIsDroppedInTheFirstReadBack)
{
    SetActiveWindow(nullptr); // the player leaves: the game pauses
    ASSERT_FALSE(running());
    // A read before the press, so that the pads are known to be at rest while away and the press
    // first shows in the read after coming back.
    form().input().pads().readNow();
    // Pressed while away, and first read once the player is back.
    SDL_JoystickSetVirtualButton(m_pads.front(), SDL_CONTROLLER_BUTTON_START, 1);
    SetActiveWindow(&form());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    form().input().pads().readNow();
    set(kStart, false);
    EXPECT_FALSE(running()) << "the release of a press made away does not continue the game";
    set(kStart, true);
    set(kStart, false);
    EXPECT_TRUE(running());
}

// Pushed past half way (16384), let go under three eighths (12288): noise around either moves
// nothing more.
struct StickStep {
    int push;
    bool held;
};
// In each direction this makes two presses. The first 16384 presses, 12288 still holds and 12287
// lets go; 12415 and 16383 do not press again, the second 16384 does, and 0 leaves the stick
// released for the next direction.
const StickStep kStickSteps[] = {{16256, false}, {16384, true},  {16256, true},
                                 {16512, true},  {16256, true},  {12288, true},
                                 {12287, false}, {12415, false}, {16383, false},
                                 {16384, true},  {0, false}};

TEST_F(GamepadTest, StickHasHysteresis)
{
    struct Direction {
        const char *name;
        int axis, sign;
        // Points to the flag of Game that this direction raises, so one loop can check all three.
        Byte Game::*held;
        int step; // columns a press moves the piece
    };
    const Direction directions[] = {
        {"right", SDL_CONTROLLER_AXIS_LEFTX, 1, &Game::RightHeld, 1},
        {"left", SDL_CONTROLLER_AXIS_LEFTX, -1, &Game::LeftHeld, -1},
        {"down", SDL_CONTROLLER_AXIS_LEFTY, 1, &Game::DownHeld, 0},
    };
    for (const Direction &d : directions) {
        // Taken anew for each direction, since the two presses to the right leave the piece two
        // columns over and the two to the left bring it back.
        const int x0 = game().PieceX;
        int presses = 0;
        bool held = false;
        for (const StickStep &s : kStickSteps) {
            const Control push{d.name, -1, d.axis, Sint16(d.sign * s.push)};
            set(push, true);
            // Counts only a change from let go to held, the one step that may move the piece.
            presses += s.held && !held;
            held = s.held;
            EXPECT_EQ(game().*d.held, s.held ? 1 : 0) << d.name << " at " << s.push;
            EXPECT_EQ(game().PieceX, x0 + d.step * presses) << d.name << " at " << s.push;
        }
    }
}

// The added event's device index gone stale: the device list changed between SDL's check of it
// and the game's handling.
struct SwapCase {
    const char *name;
    // Chooses the false index: that of the pad kept throughout, or 7, which is past the pads of
    // this test.
    bool namesHeldPad; // or no pad at all
};

void PrintTo(const SwapCase &c, std::ostream *os) { *os << c.name; }

class GamepadSwapTest : public GamepadTest, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(GamepadSwapTest, PadsSwappedInOneReadBothEndRight)
{
    SDL_Joystick *kept = plugIn();
    m_pads.push_back(kept);
    SDL_Joystick *gone = m_pads.front();
    // Attached by hand because plugIn() would read, and the new pad's arrival has to fall into the
    // same read as the old one's removal.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                                SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    SDL_Joystick *fresh = SDL_JoystickOpen(index);
    ASSERT_NE(fresh, nullptr) << SDL_GetError();
    unplug(gone, false);
    // Takes SDL's own added events off the queue, so the one pushed below is the only word of a
    // new pad. Its which field is a device index, not an instance ID.
    SDL_FlushEvent(SDL_CONTROLLERDEVICEADDED);
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = GetParam().namesHeldPad ? deviceIndex(kept) : 7;
    ASSERT_EQ(SDL_PushEvent(&added), 1);
    form().input().pads().readNow();
    EXPECT_FALSE(running()) << "the unplug paused";
    // Listed only now, so that unplug() in TearDown() covers it too. The read that follows lets
    // the new pad be heard before Start is pressed.
    m_pads.push_back(fresh);
    form().input().pads().readNow();
    set(kStart, true, fresh);
    set(kStart, false, fresh);
    EXPECT_TRUE(running()) << "the new pad is heard";
    set(kDpadLeft, true, kept);
    EXPECT_EQ(game().LeftHeld, 1) << "and the one kept";
    set(kDpadLeft, false, kept);
}

INSTANTIATE_TEST_SUITE_P(StaleIndex, GamepadSwapTest,
                         ::testing::Values(SwapCase{"NamesTheHeldPad", true},
                                           SwapCase{"NamesNoPad", false}),
                         [](const auto &info) { return std::string(info.param.name); });

class GamepadNodeTest : public GamepadTest {
protected:
    GamepadNodeTest() { m_fakeNode = true; }
};

TEST_F(GamepadNodeTest, AQuietNodeCausesNoReadAndAReadableOneOne)
{
    EXPECT_EQ(form().input().pads().watchedNodes(), 1);
    EXPECT_EQ(form().input().pads().readIntervalMs(), 0) << "no reads by the clock";
    const std::uint64_t reads = form().input().pads().readCount();
    // Changes the pad's state while its node stays silent. Turning the event loop must not bring a
    // read, so play does not learn of it yet.
    SDL_JoystickSetVirtualButton(m_pads.front(), SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(form().input().pads().readCount(), reads);
    EXPECT_EQ(game().LeftHeld, 0);
    // The byte makes the watched end readable, as an event at a real node would. Exactly one read
    // has to follow, and it picks up the D-pad press made earlier.
    ASSERT_EQ(write(m_node[1], "e", 1), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form().input().pads().readCount() > reads; }, 5000));
    EXPECT_EQ(form().input().pads().readCount(), reads + 1);
    EXPECT_EQ(game().LeftHeld, 1);
    SDL_JoystickSetVirtualButton(m_pads.front(), SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
}

class GamepadModuleTest : public GamepadTest {
protected:
    GamepadModuleTest() { m_viaModule = true; }
};

TEST_F(GamepadModuleTest, TheControllerLayerLoadsFromItsModule)
{
    set(kDpadLeft, true);
    EXPECT_EQ(game().LeftHeld, 1);
    set(kDpadLeft, false);
    HeldKeys held;
    // Has neither an opener nor a module that can be loaded, so openReader() must report failure
    // by returning false.
    Gamepads missing(held, {}, nullptr);
    missing.setModulePath(QStringLiteral("/nonexistent/libtumblo_pads.so"));
    EXPECT_FALSE(missing.openReader());
}

// Returns everything written by two access checks in which each node fails to open with the given
// error.
std::string warningsOf(test::SysInputFixture &sys, int error)
{
    std::FILE *out = std::tmpfile();
    HeldKeys held;
    Gamepads pads(held, {}, nullptr);
    pads.setSysInput(sys.path());
    pads.setWarnings(out);
    // Fails as the system's open does: -1, with the reason in errno, which tells a refusal from
    // other failures.
    pads.setNodeOpener([error](const std::string &) {
        errno = error;
        return -1;
    });
    // Checked twice on purpose: a warning repeated by the second check would show up in the
    // returned text.
    pads.checkAccess();
    pads.checkAccess();
    std::string text(4096, '\0');
    // The stream was last written to, and has to be repositioned before it can be read. Text
    // beyond 4096 bytes would be cut off.
    std::rewind(out);
    text.resize(std::fread(text.data(), 1, text.size(), out));
    std::fclose(out);
    return text;
}

TEST(GamepadAccess, APadThatCannotBeReadIsToldOfOnce)
{
    test::SysInputFixture sys;
    // The keyboard's node is refused just like the pad's, yet the expected text names only the
    // pad: devices that are not controllers go unmentioned.
    ASSERT_TRUE(sys.add({"AT Translated Set 2 keyboard",
                         "402000000 3803078f800d001 feffffdfffefffff fffffffffffffffe", "event3"}));
    ASSERT_TRUE(sys.add({"Microsoft X-Box 360 pad", "7cdb000000000000 0 0 0 0", "event7"}));
    EXPECT_EQ(warningsOf(sys, EACCES),
              "tumblo: cannot open game controller \"Microsoft X-Box 360 pad\" (/dev/input/event7): "
              "this user is not allowed to read it\n");
    EXPECT_EQ(warningsOf(sys, ENOENT), "") << "only a refusal is told";
}

} // namespace
} // namespace tumblo::test
