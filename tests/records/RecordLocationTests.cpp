// SPDX-License-Identifier: GPL-3.0-or-later
// Where the record file lives: beside the program when the player can keep it there, otherwise in
// the player's data folder; followed afresh on every use.
#include "RecordFile.h"
#include "RecordParse.h"
#include "RecordStore.h"
#include "RecordTestSupport.h"

#include <QFileInfo>

#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tumblo {
namespace {

using test::ScopedEnv;
using test::Rights;
using test::ScopedMount;

using test::kNew;
using test::kOld;

bool write(const RecordTexts &t)
{
    return WriteRecordFile(t);
}

// A failed read leaves t as it was constructed, so a caller that passes no ok still sees the
// failure when it compares the result with real records.
RecordTexts read(bool *ok = nullptr)
{
    RecordTexts t;
    const bool read = ReadRecordFile(t);
    if (ok)
        *ok = read;
    return t;
}

// A program folder and a home of their own for each case.
class RecordLocation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_program.isValid() && m_home.isValid());
        SetRecordDirectoryForTesting(m_program.path());
    }
    // The folder override outlives the fixture object, so it is taken back before the temporary
    // folder it names is deleted.
    void TearDown() override { SetRecordDirectoryForTesting(QString()); }

    QString programFolder() const { return m_program.path(); }
    QString home() const { return m_home.path(); }
    QString besidePath() const { return programFolder() + QStringLiteral("/RANKS.INI"); }
    // Just a path: SetUp does not make the folder, so a test can tell from its existence whether
    // something went to the player's side.
    QString dataHome() const { return home() + QStringLiteral("/xdg"); }
    QString xdgPath() const { return dataHome() + QStringLiteral("/tumblo/RANKS.INI"); }
    QString homePath() const { return home() + QStringLiteral("/.local/share/tumblo/RANKS.INI"); }

private:
    QTemporaryDir m_program;
    QTemporaryDir m_home;
};

// Each row builds its own program folder and home, sets the environment, puts something in the
// file's place and then takes rights away. The place is checked by name first and then by a real
// write and read, because a right name alone would not show that the file can be kept there.
TEST_F(RecordLocation, TableOfPlaces)
{
    enum class Folder { Writable, ReadOnly };
    enum class File { None, Writable, ReadOnly, Folder, DeviceLink, LinkToFile };
    enum class Xdg { Absolute, Unset, Empty, Relative };
    enum class Place { Beside, Xdg, Home };
    const struct {
        const char *name;
        Folder folder;
        File file;
        Xdg xdg;
        Place place;
    } cases[] = {
        {"writable folder, no file", Folder::Writable, File::None, Xdg::Absolute, Place::Beside},
        {"writable folder and file", Folder::Writable, File::Writable, Xdg::Absolute, Place::Beside},
        {"read-only file", Folder::Writable, File::ReadOnly, Xdg::Absolute, Place::Xdg},
        {"read-only folder, no file", Folder::ReadOnly, File::None, Xdg::Absolute, Place::Xdg},
        // Not replaced through a temporary file there, but written in place.
        {"read-only folder, writable file", Folder::ReadOnly, File::Writable, Xdg::Absolute, Place::Beside},
        {"read-only folder and file", Folder::ReadOnly, File::ReadOnly, Xdg::Absolute, Place::Xdg},
        {"XDG_DATA_HOME unset", Folder::ReadOnly, File::None, Xdg::Unset, Place::Home},
        {"XDG_DATA_HOME empty", Folder::ReadOnly, File::None, Xdg::Empty, Place::Home},
        {"XDG_DATA_HOME relative", Folder::ReadOnly, File::None, Xdg::Relative, Place::Home},
        {"writable folder, XDG_DATA_HOME unset", Folder::Writable, File::None, Xdg::Unset, Place::Beside},
        // Only a file can hold the records; a link is followed, as the player may keep the file
        // elsewhere on purpose, and the file is then judged and named where it really is.
        {"a folder in the file's place", Folder::Writable, File::Folder, Xdg::Absolute, Place::Xdg},
        {"a link to a device", Folder::Writable, File::DeviceLink, Xdg::Absolute, Place::Xdg},
        {"a link to a file elsewhere", Folder::Writable, File::LinkToFile, Xdg::Absolute, Place::Beside},
    };
    const QByteArray oldBytes = FormatRecordBytes(kOld);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir program, homeDir;
        ASSERT_TRUE(program.isValid() && homeDir.isValid());
        SetRecordDirectoryForTesting(program.path());
        const QString beside = program.path() + QStringLiteral("/RANKS.INI");
        const QString xdg = homeDir.path() + QStringLiteral("/xdg");
        ScopedEnv homeEnv("HOME", QFile::encodeName(homeDir.path()));
        // Optional because the value, or its absence, depends on the row, while the setting must
        // last until the end of this pass and not just to the end of the switch.
        std::optional<ScopedEnv> xdgEnv;
        switch (c.xdg) {
        case Xdg::Absolute: xdgEnv.emplace("XDG_DATA_HOME", QFile::encodeName(xdg)); break;
        // Without a value the variable is removed, which is a different case from the empty one
        // below, though both must lead to the home folder.
        case Xdg::Unset: xdgEnv.emplace("XDG_DATA_HOME"); break;
        case Xdg::Empty: xdgEnv.emplace("XDG_DATA_HOME", QByteArray("")); break;
        case Xdg::Relative: xdgEnv.emplace("XDG_DATA_HOME", QByteArray("xdg")); break;
        }
        const QString elsewhere = homeDir.path() + QStringLiteral("/elsewhere.ini");
        switch (c.file) {
        case File::None: break;
        case File::Writable:
        case File::ReadOnly: test::writeBytes(beside, oldBytes); break;
        case File::Folder: ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral("RANKS.INI"))); break;
        case File::DeviceLink: ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), beside)); break;
        case File::LinkToFile:
            test::writeBytes(elsewhere, oldBytes);
            ASSERT_TRUE(QFile::link(elsewhere, beside));
            break;
        }

        // Rights are taken away after the file, folder or link is in place, as a read-only folder
        // would refuse to have them made in it.
        Rights rights;
        // Stays true for rows that need no change of rights, such as a writable folder holding a
        // link.
        bool made = true;
        if (c.folder == Folder::ReadOnly && c.file == File::Writable)
            made = rights.readOnlyFolderWritableFile(program.path(), beside);
        else if (c.folder == Folder::ReadOnly && c.file == File::ReadOnly)
            made = rights.readOnlyFolderAndFile(program.path(), beside);
        else if (c.folder == Folder::ReadOnly)
            made = rights.readOnlyFolder(program.path());
        else if (c.file == File::ReadOnly)
            made = rights.readOnlyFile(beside);
        // Skipping returns from the whole test, so the rows after this one do not run either.
        if (!made)
            GTEST_SKIP() << "cannot take write access away here: " << rights.error();

        // The link row is marked Beside, but the name expected is the link's target: with
        // RANKS.INI leading to elsewhere.ini, RecordFileName gives the path of elsewhere.ini.
        const QString expected = c.file == File::LinkToFile ? elsewhere
                                 : c.place == Place::Beside ? beside
                                 : c.place == Place::Xdg  ? xdg + QStringLiteral("/tumblo/RANKS.INI")
                                                          : homeDir.path() + QStringLiteral("/.local/share/tumblo/RANKS.INI");
        // Asked before the first write, so the place has to be chosen while the player's record
        // folder does not exist yet.
        EXPECT_EQ(RecordFileName(), expected);

        // The same bytes and the same atomic write, wherever the file is.
        ASSERT_TRUE(write(kNew));
        EXPECT_EQ(test::readBytes(expected), FormatRecordBytes(kNew));
        EXPECT_EQ(read(), kNew);
        if (c.file == File::LinkToFile) {
            // Replacing the file by a rename onto the link's own path would turn the link into a
            // plain file and leave the shared one with the old records.
            EXPECT_EQ(QFileInfo(beside).symLinkTarget(), elsewhere) << "the link stays";
            EXPECT_EQ(test::readBytes(elsewhere), FormatRecordBytes(kNew));
        }
        if (c.place != Place::Beside) {
            const bool oldFile = c.file == File::Writable || c.file == File::ReadOnly;
            // The old file must be untouched when the records go elsewhere. In the other rows
            // there is no regular file to read, so empty bytes are expected.
            EXPECT_EQ(test::readBytes(beside), oldFile ? oldBytes : QByteArray());
            const QFileInfo folder(QFileInfo(expected).path());
            // In Qt's permission bits 0x7000 is the owner, 0x0070 the group and 0x0007 the others.
            // The mask leaves out 0x0700, which tells what the current user may do. A folder of
            // mode 0700 gives 0x7000, while 0755 would give 0x7055 and fail.
            EXPECT_EQ(int(folder.permissions() & 0x7077), 0x7000)
                << "the player's record folder is private";
        }
        // Given back before the temporary folders go out of scope, since a read-only folder could
        // not be emptied and removed.
        rights.restore();
        SetRecordDirectoryForTesting(QString());
    }
}

TEST_F(RecordLocation, LinkIntoAFolderThePlayerCannotWrite)
{
    // The usual shared score file: the folder is not the player's, the file is.
    const QString shared = home() + QStringLiteral("/shared");
    const QString target = shared + QStringLiteral("/scores.ini");
    ASSERT_TRUE(QDir().mkpath(shared));
    test::writeBytes(target, FormatRecordBytes(kOld));
    ASSERT_TRUE(QFile::link(target, besidePath()));
    ScopedEnv xdgEnv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    Rights rights;
    if (!rights.readOnlyFolderWritableFile(shared, target))
        GTEST_SKIP() << "TUMBLO-SKIP: cannot take write access away here: " << rights.error();

    // The target's folder decides how the write is done, not the link's: the program folder is
    // writable here, but the file can only be written in place.
    EXPECT_EQ(RecordFileName(), target);
    const LoadedRecords before = LoadRecords();
    EXPECT_EQ(before.texts, kOld);
    // Only the lines record counts as beaten, so 99 and Me replace the first pair while the score
    // 34 by Old is carried over, and the 0 passed as score is not stored.
    const RecordChange stored = StoreBeatenRecords(before, {true, false}, 99, 0, "Me");
    EXPECT_TRUE(stored.written);
    EXPECT_EQ(test::readBytes(target), FormatRecordBytes({"99", "Me", "34", "Old"}));
    // The player is taken to have seen kOld, but the file now holds 99 by Me. That record differs
    // from the one shown and stays; the score still matches what was shown and is reset.
    const LoadedRecords deleted = DeleteShownRecords(kOld, 7);
    EXPECT_EQ(deleted.outcome, LoadOutcome::Read);
    EXPECT_EQ(deleted.texts, (RecordTexts{"99", "Me", "0", AnonymousName()}));
    EXPECT_EQ(QFileInfo(besidePath()).symLinkTarget(), target) << "the link stays";
    const auto entries = QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden;
    // Neither a temporary file nor a lock file may remain beside the shared file, hidden ones
    // included.
    EXPECT_EQ(QDir(shared).entryList(entries), QStringList{QStringLiteral("scores.ini")});
    EXPECT_FALSE(QFileInfo::exists(dataHome())) << "nothing went to the player's data folder";
}

TEST_F(RecordLocation, WithoutHomeTheHomeComesFromThePasswordDatabase)
{
    const passwd *entry = ::getpwuid(::getuid());
    // Three ways to have no home: no entry for the user, no folder in it, or an empty one.
    if (!entry || !entry->pw_dir || !*entry->pw_dir)
        GTEST_SKIP() << "the running user has no home in the password database";
    // Cleaned because a home of / would otherwise give a path starting with two slashes.
    const QString expected =
        QDir::cleanPath(QFile::decodeName(entry->pw_dir) + QStringLiteral("/.local/share/tumblo/RANKS.INI"));
    ScopedEnv xdgEnv("XDG_DATA_HOME");
    Rights rights;
    // With the program folder still writable the place beside the program would win and the home
    // would not be looked up.
    if (!rights.readOnlyFolder(programFolder()))
        GTEST_SKIP() << "cannot take write access away here: " << rights.error();
    // Only the path is looked at: nothing may be written into the real home.
    {
        ScopedEnv homeEnv("HOME");
        EXPECT_EQ(RecordFileName(), expected) << "HOME unset";
    }
    // Taken literally, an empty HOME would put the records under /.local at the root, so it has to
    // count as unset.
    ScopedEnv homeEnv("HOME", QByteArray(""));
    EXPECT_EQ(RecordFileName(), expected) << "HOME empty";
}

TEST_F(RecordLocation, FollowsTheFolderAsItsRightsChange)
{
    ScopedEnv xdgEnv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    ASSERT_TRUE(write(kOld));
    ASSERT_EQ(RecordFileName(), besidePath());

    Rights rights;
    // The file must lose its write right too: in a read-only folder a writable file is still used
    // in place, and the records would not move.
    if (!rights.readOnlyFolderAndFile(programFolder(), besidePath()))
        GTEST_SKIP() << "cannot take write access away here: " << rights.error();
    EXPECT_EQ(RecordFileName(), xdgPath());
    ASSERT_TRUE(write(kNew));
    EXPECT_EQ(test::readBytes(xdgPath()), FormatRecordBytes(kNew));

    rights.restore(); // writable again: back beside the program
    EXPECT_EQ(RecordFileName(), besidePath());
    // The write made meanwhile went to the player's file, so the old records are still here; the
    // two files are not merged.
    EXPECT_EQ(read(), kOld);
    ASSERT_TRUE(ResetRecordFile());
    EXPECT_EQ(test::readBytes(besidePath()), FormatRecordBytes(ResetRecordTexts()));
    EXPECT_EQ(test::readBytes(xdgPath()), FormatRecordBytes(kNew)) << "the other place is left alone";

    // An assertion and not a skip, because the same change of rights has already worked above.
    ASSERT_TRUE(rights.readOnlyFolderAndFile(programFolder(), besidePath()));
    // The file beside the program is still readable and holds the reset records, so this shows
    // which of the two is preferred.
    EXPECT_EQ(read(), kNew) << "the player's own file, once it exists";
}

TEST_F(RecordLocation, PlayerStartsFromTheRecordsBesideTheProgram)
{
    ScopedEnv xdgEnv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    ASSERT_TRUE(write(kOld));
    const QByteArray besideBytes = test::readBytes(besidePath());
    Rights rights;
    if (!rights.readOnlyFolderAndFile(programFolder(), besidePath()))
        GTEST_SKIP() << "cannot take write access away here: " << rights.error();

    // No file of the player's yet: the records beside the program are read, nothing is created.
    bool ok = false;
    EXPECT_EQ(read(&ok), kOld);
    EXPECT_TRUE(ok);
    // Falling back to the shared records must not even make the folder, or a mere look at the
    // records would leave traces.
    EXPECT_FALSE(QFileInfo::exists(dataHome()));

    // The first write lands in the player's file; from then on that file is read.
    ASSERT_TRUE(WriteRecordFile({"99", "Me", kOld.BestScore, kOld.BestScoreName}));
    EXPECT_EQ(read(), (RecordTexts{"99", "Me", "34", "Old"}));
    // Reset has to write a fresh file, not delete the player's one: without it the next read would
    // fall back to the records beside the program, and 34 by Old would return.
    ASSERT_TRUE(ResetRecordFile());
    EXPECT_EQ(read(), ResetRecordTexts());
    EXPECT_EQ(test::readBytes(besidePath()), besideBytes);
}

TEST_F(RecordLocation, NeitherPlaceUsable)
{
    // The data folder's place is taken by a file: it cannot be made.
    test::writeBytes(home() + QStringLiteral("/xdg"), "not a folder");
    // XDG_DATA_HOME now names a regular file, so the tumblo folder cannot be made under it,
    // whatever the rights.
    ScopedEnv xdgEnv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
    Rights rights;
    if (!rights.readOnlyFolder(programFolder()))
        GTEST_SKIP() << "cannot take write access away here: " << rights.error();
    // Starts true, so the false checked below must come from the read.
    bool ok = true;
    read(&ok);
    EXPECT_FALSE(ok);
    // Both kinds of write must report the failure. An absolute but unusable XDG_DATA_HOME is not
    // passed over for the folder under HOME.
    EXPECT_FALSE(ResetRecordFile());
    EXPECT_FALSE(write(kNew));
}

} // namespace
} // namespace tumblo
