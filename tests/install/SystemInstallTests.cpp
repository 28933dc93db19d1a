// SPDX-License-Identifier: GPL-3.0-or-later
// A system install (under /usr) never keeps records beside the program, even for root, who can
// write there: every player's records go to their own data folder.
#include "RecordFile.h"
#include "RecordLocation.h"
#include "RecordFileTesting.h"
#include "ScopedEnv.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace tumblo {
namespace {

TEST(SystemInstall, PathsUnderUsrOnly)
{
    const struct {
        const char *path;
        bool system;
    } cases[] = {
        {"/usr", true},
        {"/usr/lib/tumblo/RANKS.INI", true},
        {"/usr/local/lib/tumblo/RANKS.INI", true},
        {"/usr//lib/./tumblo/RANKS.INI", true},
        {"/usr/../home/player/.local/lib/tumblo/RANKS.INI", false},
        {"/usrlocal/tumblo/RANKS.INI", false},
        {"/opt/tumblo/RANKS.INI", false},
        {"/home/player/.local/lib/tumblo/RANKS.INI", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(InSystemInstall(QString::fromUtf8(c.path)), c.system) << c.path;
}

class SystemInstallChoice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_data.isValid());
        m_dataHome.emplace("XDG_DATA_HOME", m_data.path().toLocal8Bit());
    }
    void TearDown() override
    {
        SetRecordDirectoryForTesting(QString());
        m_dataHome.reset();
    }

    QTemporaryDir m_data;

private:
    std::optional<test::ScopedEnv> m_dataHome;
};

// /usr itself stands for the program's folder: root can write it, so only the rule keeps the
// file out.
TEST_F(SystemInstallChoice, RecordsGoToTheDataFolder)
{
    SetRecordDirectoryForTesting(QStringLiteral("/usr"));
    EXPECT_FALSE(RecordFileUsableAt(QStringLiteral("/usr/RANKS.INI")));
    EXPECT_EQ(RecordFileName(), m_data.filePath(QStringLiteral("tumblo/RANKS.INI")));
}

// The same choice for a program folder the player can write keeps the file beside it.
TEST_F(SystemInstallChoice, AWritableFolderElsewhereKeepsThem)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    SetRecordDirectoryForTesting(program.path());
    EXPECT_EQ(RecordFileName(), program.filePath(QStringLiteral("RANKS.INI")));
}

} // namespace
} // namespace tumblo
