// SPDX-License-Identifier: GPL-3.0-or-later
// The table of held keys on its own: holders of one key, keys let go of elsewhere, unplugs.
#include "HeldKeys.h"
#include "KeyCodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace tumblo {
namespace {

using Keys = std::vector<std::uint16_t>;
constexpr int kPad = 1;

TEST(HeldKeysTable, AReleaseActsOnlyWhenTheLastHolderLetsGo)
{
    HeldKeys held;
    // The keyboard, then a pad, then the keyboard lets go: the pad still holds Down.
    held.keyboardPressed(kVkDown);
    held.padPressed(kPad, PadControl::DpadDown);
    EXPECT_FALSE(held.keyboardReleased(kVkDown));
    EXPECT_TRUE(held.held(kVkDown));
    EXPECT_EQ(held.padReleased(kPad, PadControl::DpadDown, true), kVkDown);
    EXPECT_FALSE(held.held(kVkDown));

    // Two controls of one pad standing for one key.
    held.padPressed(kPad, PadControl::DpadLeft);
    held.padPressed(kPad, PadControl::StickLeft);
    EXPECT_EQ(held.padReleased(kPad, PadControl::DpadLeft, true), 0);
    EXPECT_EQ(held.padReleased(kPad, PadControl::StickLeft, true), kVkLeft);
    EXPECT_EQ(held.padReleased(kPad, PadControl::StickLeft, true), 0) << "not held any more";

    // Keys sharing a flag are one holding: Ctrl pressed, Insert let go.
    held.keyboardPressed(kVkCtrl);
    EXPECT_TRUE(held.held(kVkInsert));
    EXPECT_TRUE(held.keyboardReleased(kVkInsert));
    EXPECT_FALSE(held.held(kVkCtrl));
    // A key outside the play keys is held by nobody, and its release always acts.
    EXPECT_TRUE(held.keyboardReleased(0));
}

TEST(HeldKeysTable, KeysLetGoOfElsewhereAreTakenBackOnce)
{
    struct Case {
        const char *name;
        bool padStillHolds; // a pad holds the key too
        // The keyboard pressed it again, anywhere, before the window took it back.
        bool pressedAgain;
        Keys back;
    };
    const Case cases[] = {
        {"alone", false, false, {kVkLeft}},
        {"a pad still holds it", true, false, {}},
        {"pressed again", false, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HeldKeys held;
        held.keyboardPressed(kVkLeft);
        if (c.padStillHolds)
            held.padPressed(kPad, PadControl::DpadLeft);
        held.keyboardSeen(kVkLeft, false, false);
        if (c.pressedAgain)
            held.keyboardSeen(kVkLeft, true, false);
        EXPECT_EQ(held.takeBack(), c.back);
        EXPECT_EQ(held.takeBack(), Keys{}) << "taken once";
        EXPECT_EQ(held.held(kVkLeft), c.padStillHolds || c.pressedAgain);
    }

    // A release in the play window itself, or of a key the keyboard did not hold, gives nothing.
    HeldKeys held;
    held.keyboardPressed(kVkRight);
    held.keyboardSeen(kVkRight, false, true);
    held.keyboardSeen(kVkDown, false, false);
    EXPECT_EQ(held.takeBack(), Keys{});
    EXPECT_TRUE(held.held(kVkRight));
}

TEST(HeldKeysTable, APadLetGoOfUnheardIsTakenBackUnlessHeldAgain)
{
    HeldKeys held;
    held.padPressed(kPad, PadControl::DpadDown);
    held.padPressed(kPad, PadControl::South);
    EXPECT_EQ(held.padReleased(kPad, PadControl::DpadDown, false), kVkDown);
    EXPECT_EQ(held.padReleased(kPad, PadControl::South, false), kVkCtrl);
    // The keyboard holds the turn again before the window has it back.
    held.keyboardPressed(kVkInsert);
    EXPECT_EQ(held.takeBack(), Keys{kVkDown});
    EXPECT_TRUE(held.held(kVkCtrl));
}

TEST(HeldKeysTable, UnplugAndLetGoForgetEveryHolder)
{
    HeldKeys held;
    held.padPressed(kPad, PadControl::DpadDown);
    held.padPressed(kPad, PadControl::StickDown);
    held.padPressed(kPad, PadControl::DpadLeft);
    held.padPressed(2, PadControl::DpadLeft);
    // Down once for its two controls; Left stays with the other pad.
    EXPECT_EQ(held.padUnplugged(kPad), Keys{kVkDown});
    EXPECT_EQ(held.padUnplugged(kPad), Keys{}) << "unplugged once";

    // A game's end: the keyboard's share goes with the pads', so the next holder's release acts.
    held.keyboardPressed(kVkDown);
    held.letGo({kVkDown, kVkLeft});
    EXPECT_FALSE(held.held(kVkDown));
    EXPECT_FALSE(held.held(kVkLeft));
    held.padPressed(2, PadControl::DpadDown);
    EXPECT_EQ(held.padReleased(2, PadControl::DpadDown, true), kVkDown);

    // Leaving: nothing held, nothing left to take back.
    held.keyboardPressed(kVkP);
    held.keyboardSeen(kVkP, false, false);
    held.padPressed(2, PadControl::Start);
    held.letGoOfAll();
    EXPECT_FALSE(held.held(kVkP));
    EXPECT_EQ(held.takeBack(), Keys{});
}

} // namespace
} // namespace tumblo
