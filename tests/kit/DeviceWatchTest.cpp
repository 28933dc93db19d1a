// The input device watch: devices coming and going in the folder, and the folder made later.
#include "DeviceWatch.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tumblo {
namespace {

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
    DeviceWatch watch(nullptr, QFile::encodeName(dev.filePath(QStringLiteral("input"))));
    QSignalSpy changed(&watch, &DeviceWatch::changed);
    ASSERT_TRUE(touch(dev.filePath(QStringLiteral("inputs")))); // another name: nothing
    ASSERT_TRUE(QDir(dev.path()).mkdir(QStringLiteral("input")));
    EXPECT_TRUE(changed.wait(5000)) << "the folder was made";
    changed.clear();
    ASSERT_TRUE(touch(dev.filePath(QStringLiteral("input/js0"))));
    EXPECT_TRUE(changed.wait(5000)) << "then a device came into it";
}

} // namespace
} // namespace tumblo
