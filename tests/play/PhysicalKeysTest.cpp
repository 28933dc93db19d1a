// SPDX-License-Identifier: GPL-3.0-or-later
// The P key by its place: the keycode that types "p" in the first layout group.
#include "PhysicalKeys.h"
#include "WaylandCalls.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <string>

namespace tumblo {
namespace {

// Checks KeycodeIsP against keysym tables written by hand and against keymaps compiled by
// xkbcommon, which MappingOfKeymap first turns into the same kind of table. The rule under test
// has two stages: a key that types p in the first group is P, and if no key does so, the standard
// keycode 33 takes its place. A keycode outside the table is not P, nor is any keycode asked for
// when the table is empty.
constexpr std::uint32_t kP = 0x70, kO = 0x6f, kCyrillicZe = 0x6da,
                        kGreekPi = 0x7f0, kL = 0x6c;

// Two keycodes from 32 on, two groups of two levels each, as X's core mapping lists them.
KeyboardMapping mapping(std::uint32_t first32, std::uint32_t first33, std::uint32_t second33)
{
    KeyboardMapping m;
    m.minKeycode = 32;
    m.perKeycode = 4;
    // With four keysyms to a keycode, keycode k starts at index (k - 32) * 4. Keycode 33 therefore
    // has its first group at index 4 and its second at index 6; the zeros are the second levels.
    m.keysyms = {first32, 0, 0, 0, first33, 0, second33, 0};
    return m;
}

TEST(PhysicalKeysTest, ThePKeyIsTheOneTypingPInTheFirstGroup)
{
    struct Case {
        const char *layout;
        KeyboardMapping keys;
        std::uint32_t keycode;
        bool isP;
    };
    // The "gr,us" case puts p at index 6, in the second group, so it does not count and 33 wins as
    // the standard place. With p on 32 the search succeeds, and 33 loses that standing.
    const Case cases[] = {
        {"us: P", mapping(kO, kP, 0), 33, true},
        {"us: O", mapping(kO, kP, 0), 32, false},
        {"us,ru with Russian on: the key's first group types p", mapping(kO, kP, kCyrillicZe), 33, true},
        {"ru alone: no p anywhere, the standard place", mapping(kO, kCyrillicZe, 0), 33, true},
        {"ru alone: another key", mapping(kO, kCyrillicZe, 0), 32, false},
        {"gr,us: p only in the second group, still the standard place",
         mapping(kO, kGreekPi, kP), 33, true},
        {"a layout with p elsewhere keeps it there", mapping(kP, kL, 0), 33, false},
        {"... and finds it", mapping(kP, kL, 0), 32, true},
        {"outside the mapping", mapping(kO, kP, 0), 200, false},
        {"below the mapping", mapping(kO, kP, 0), 8, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KeycodeIsP(c.keys, c.keycode), c.isP) << c.layout;
    // The standard place stands in for a layout without p, not for a table that is missing
    // altogether.
    EXPECT_FALSE(KeycodeIsP(KeyboardMapping{}, kStandardPKeycode)) << "no mapping read";
}

// A Wayland compositor sends its keymap in xkb's text; the keycodes are evdev's plus 8, X's too.
TEST(PhysicalKeysTest, ThePKeyIsFoundInTheCompositorsKeymap)
{
    xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    ASSERT_NE(context, nullptr);
    // Dvorak types p on the key that is R on a us keyboard: evdev's 19 plus 8 gives 27.
    constexpr std::uint32_t kAD04 = 27; // dvorak's P
    const struct {
        const char *layout;
        const char *variant;
        std::uint32_t keycode;
        bool isP;
    } cases[] = {
        {"us", "", kStandardPKeycode, true},
        {"ru", "", kStandardPKeycode, true},
        {"ru", "", kAD04, false},
        {"us,ru", "", kStandardPKeycode, true},
        {"gr", "", kStandardPKeycode, true},
        {"us", "dvorak", kAD04, true},
        {"us", "dvorak", kStandardPKeycode, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.layout) + "(" + c.variant + ")");
        // The fields go by position: rules, model, layout, variant, options.
        const xkb_rule_names names{"evdev", "pc105", c.layout, c.variant, ""};
        xkb_keymap *keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        ASSERT_NE(keymap, nullptr);
        // The table is built and used up within this line, before the loop gives back its
        // reference to the keymap.
        EXPECT_EQ(KeycodeIsP(MappingOfKeymap(keymap), c.keycode), c.isP);
        xkb_keymap_unref(keymap);
    }
    xkb_context_unref(context);
}

} // namespace
} // namespace tumblo
