// SPDX-License-Identifier: GPL-3.0-or-later
// The input device watch: devices coming and going, the folder made later, and which devices are pads.
#include "DeviceWatch.h"
#include "SysInputFixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tumblo {
namespace {

// Tries DeviceWatch on temporary folders in place of the system's own. The signal tests point a
// watch at a folder, attach a spy, then make or remove entries and let the spy run the event loop
// until the change is reported. The listing tests need no watch object: they fill a
// SysInputFixture and pass its path to the static PadPresent and Pads. The helper makes an empty
// file by opening it for writing; the file closes when the QFile goes out of scope.
bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

TEST(DeviceWatch, TellsOfDevicesComingAndGoing)
{
    QTemporaryDir dev;
    ASSERT_TRUE(dev.isValid());
    ASSERT_TRUE(QDir(dev.path()).mkdir(QStringLiteral("input")));
    DeviceWatch watch(nullptr, QFile::encodeName(dev.filePath(QStringLiteral("input"))));
    // The spy must be attached before the file is made, since it records only signals sent after
    // that.
    QSignalSpy changed(&watch, &DeviceWatch::changed);
    const QString node = dev.filePath(QStringLiteral("input/event3"));
    ASSERT_TRUE(touch(node));
    EXPECT_TRUE(changed.wait(5000)) << "a device came";
    changed.clear();
    ASSERT_TRUE(QFile::remove(node));
    EXPECT_TRUE(changed.wait(5000)) << "a device went";
}

TEST(DeviceWatch, WaitsForTheFolderToBeMade)
{
    QTemporaryDir dev;
    ASSERT_TRUE(dev.isValid());
    // The folder does not exist yet; the watch is given the path it will have.
    DeviceWatch watch(nullptr, QFile::encodeName(dev.filePath(QStringLiteral("input"))));
    QSignalSpy changed(&watch, &DeviceWatch::changed);
    ASSERT_TRUE(touch(dev.filePath(QStringLiteral("inputs")))); // another name: nothing
    ASSERT_TRUE(QDir(dev.path()).mkdir(QStringLiteral("input")));
    EXPECT_TRUE(changed.wait(5000)) << "the folder was made";
    changed.clear();
    // The same watch must now follow the new folder itself, as js0 is made inside it and not
    // beside it.
    ASSERT_TRUE(touch(dev.filePath(QStringLiteral("input/js0"))));
    EXPECT_TRUE(changed.wait(5000)) << "then a device came into it";
}

// Key capability words of real devices. A pad's buttons lie in the fifth word from the right:
// read from the wrong end, every pad would go unseen.
struct KindCase {
    test::SysInputDevice device;
    bool pad;
};

// The mouse also has a fifth word that is not zero, so a filled fifth word alone does not make a
// pad: the bits set in it decide. The keyboard has only four words.
const KindCase kKinds[] = {
    {{"Microsoft X-Box 360 pad", "7cdb000000000000 0 0 0 0", "event20"}, true},
    {{"Sony Interactive Entertainment Wireless Controller", "7fdb000000000000 0 0 0 0", "event21"},
     true},
    {{"Logitech Logitech Extreme 3D", "fff00000000 0 0 0 0", "event22"}, true},
    {{"AT Translated Set 2 keyboard",
      "402000000 3803078f800d001 feffffdfffefffff fffffffffffffffe", "event3"},
     false},
    {{"Logitech USB Optical Mouse", "1f0000 0 0 0 0", "event5"}, false},
};

TEST(DeviceWatch, TellsPadsFromOtherDevices)
{
    for (const KindCase &k : kKinds) {
        // A fresh fixture for each device, so that a pad added earlier cannot answer for a later
        // one.
        test::SysInputFixture sys;
        ASSERT_TRUE(sys.add(k.device));
        EXPECT_EQ(DeviceWatch::PadPresent(sys.path()), k.pad) << k.device.name;
    }
    test::SysInputFixture all;
    for (const KindCase &k : kKinds)
        ASSERT_TRUE(all.add(k.device));
    std::vector<QByteArray> listed;
    // Name and node are joined so that a pad listed with another pad's node fails too. Sorting
    // below makes the result independent of the order in which Pads lists them.
    for (const DeviceWatch::Pad &pad : DeviceWatch::Pads(all.path()))
        listed.push_back(pad.name + ' ' + pad.node);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<QByteArray>{
                          "Logitech Logitech Extreme 3D /dev/input/event22",
                          "Microsoft X-Box 360 pad /dev/input/event20",
                          "Sony Interactive Entertainment Wireless Controller /dev/input/event21"}));
}

TEST(DeviceWatch, NoListNoPad)
{
    // A folder that is not there means no pad, not an error.
    EXPECT_FALSE(DeviceWatch::PadPresent("/nonexistent/class/input"));
    test::SysInputFixture sys;
    // No event node is given: the pad must still be listed, with an empty node.
    ASSERT_TRUE(sys.add({"Microsoft X-Box 360 pad", "7cdb000000000000 0 0 0 0"}));
    const std::vector<DeviceWatch::Pad> pads = DeviceWatch::Pads(sys.path());
    // Stops the test here on an empty list, since pads[0] would then read past its end.
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_TRUE(pads[0].node.isEmpty()) << "no event node listed";
}

} // namespace
} // namespace tumblo
