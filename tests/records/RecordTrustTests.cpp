// SPDX-License-Identifier: GPL-3.0-or-later
// What another user put in the record file's way: a link is followed only when the player or root
// made it, nothing is created through a link to nothing, and a file keeps its owner, group and mode.
#include "RecordFile.h"
#include "RecordParse.h"
#include "RecordStore.h"
#include "RecordTestSupport.h"

#include <QFileInfo>

#include <functional>
#include <ostream>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace tumblo {
namespace {

using test::ScopedEnv;

using test::kNew;
using test::kOld;

// A user that has nothing to do with the player or the folder (no entry in the password database
// is needed to own a file).
constexpr uid_t kStranger = 4321;

// Runs body as the user given, in a child process, or here when none is given; what body returns
// comes back, nothing when the child could not become that user.
std::optional<QByteArray> runAs(const passwd *user, const std::function<QByteArray()> &body)
{
    if (!user)
        return body();
    int out[2];
    if (::pipe(out) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0)
            ::_exit(126);
        const QByteArray result = body();
        const bool sent = ::write(out[1], result.constData(), size_t(result.size())) == ssize_t(result.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(out[1]);
    QByteArray result;
    char chunk[4096];
    for (ssize_t got; (got = ::read(out[0], chunk, sizeof chunk)) > 0;)
        result.append(chunk, got);
    ::close(out[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return result;
}

// What the test looks at in a file of the player's: it must neither change, nor appear, nor be
// given away.
struct FileState {
    bool exists = false;
    ino_t inode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
    QByteArray bytes;
    friend bool operator==(const FileState &, const FileState &) = default;
};

FileState stateOf(const QString &path)
{
    FileState state;
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return state;
    state = {true, st.st_ino, st.st_uid, st.st_gid, st.st_mode, test::readBytes(path)};
    return state;
}

void PrintTo(const FileState &s, std::ostream *os)
{
    if (!s.exists) {
        *os << "(none)";
        return;
    }
    *os << "inode " << s.inode << " owner " << s.uid << ':' << s.gid << " mode 0" << std::oct << s.mode
        << std::dec << ' ';
    ::PrintTo(s.bytes, os);
}

// Every case needs root: to plant another user's link, and to play as another user.
class RecordTrust : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "TUMBLO-SKIP: another user's links and files need root to make";
        m_nobody = ::getpwnam("nobody");
        if (!m_nobody)
            GTEST_SKIP() << "TUMBLO-SKIP: no user nobody here";
        ASSERT_TRUE(m_root.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(m_root.path()).constData(), 0755), 0);
    }
    void TearDown() override { SetRecordDirectoryForTesting(QString()); }

    // A folder of the test's, made fresh, owned as given.
    QString folder(const QString &name, uid_t uid, gid_t gid, mode_t mode) const
    {
        const QString path = m_root.path() + u'/' + name;
        EXPECT_TRUE(QDir().mkpath(path));
        EXPECT_EQ(::chown(QFile::encodeName(path).constData(), uid, gid), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        return path;
    }
    static void file(const QString &path, uid_t uid, gid_t gid, mode_t mode)
    {
        test::writeBytes(path, FormatRecordBytes(kOld));
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid, gid), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }
    static void link(const QString &target, const QString &path, uid_t owner)
    {
        ASSERT_TRUE(QFile::link(target, path));
        ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), owner, owner), 0);
    }

    QString root() const { return m_root.path(); }
    const passwd *nobody() const { return m_nobody; }

private:
    QTemporaryDir m_root;
    const passwd *m_nobody = nullptr;
};

TEST_F(RecordTrust, LinksOnTheWayToTheFile)
{
    enum class Player { Root, Nobody };
    enum class Plant {
        OthersLinkToFile,        // in a group's folder, to a file of the player's
        OthersLinkToNothing,     // to where a file of the player's would be made
        OthersLinkToRootOnly,    // to a file only root may read
        OthersLinkToTheFolder,   // a folder on the way is another user's link
        OwnLinkToNothing,
        RootsLinkInOthersSticky, // the kernel's rule: not the folder owner's, not the player's
        OwnLinkInOthersSticky,
        RootsLinkInRootsSticky,
    };
    const struct {
        const char *name;
        Player player;
        Plant plant;
        bool followed;
    } cases[] = {
        {"another user's link in a group folder to the player's file", Player::Root, Plant::OthersLinkToFile, false},
        {"another user's link to a file that does not exist", Player::Root, Plant::OthersLinkToNothing, false},
        {"another user's link to a root-only file", Player::Root, Plant::OthersLinkToRootOnly, false},
        {"another user's link as a folder on the way", Player::Root, Plant::OthersLinkToTheFolder, false},
        {"the player's own link to nothing", Player::Root, Plant::OwnLinkToNothing, false},
        {"root's link in another user's sticky folder", Player::Nobody, Plant::RootsLinkInOthersSticky, false},
        {"the player's own link in another user's sticky folder", Player::Nobody, Plant::OwnLinkInOthersSticky, true},
        {"root's link in root's sticky folder", Player::Nobody, Plant::RootsLinkInRootsSticky, true},
    };
    const uid_t n = nobody()->pw_uid;
    const gid_t ng = nobody()->pw_gid;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const bool asNobody = c.player == Player::Nobody;
        const uid_t player = asNobody ? n : 0;
        const gid_t playerGroup = asNobody ? ng : 0;
        QDir(root()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(root()));
        const QString home = folder(QStringLiteral("home"), player, playerGroup, 0755);
        const QString xdg = folder(QStringLiteral("xdg"), player, playerGroup, 0700);
        const ScopedEnv xdgEnv("XDG_DATA_HOME", QFile::encodeName(xdg));
        QString program;
        QString target = home + QStringLiteral("/notes.txt");
        switch (c.plant) {
        case Plant::OthersLinkToFile:
        case Plant::OthersLinkToNothing:
        case Plant::OthersLinkToRootOnly:
            program = folder(QStringLiteral("program"), 0, ng, 02775);
            if (c.plant == Plant::OthersLinkToNothing)
                target = home + QStringLiteral("/.hushlogin");
            else
                file(target, player, playerGroup, c.plant == Plant::OthersLinkToRootOnly ? 0600 : 0644);
            link(target, program + QStringLiteral("/RANKS.INI"), n);
            break;
        case Plant::OthersLinkToTheFolder:
            target = folder(QStringLiteral("real"), 0, 0, 0755) + QStringLiteral("/RANKS.INI");
            file(target, 0, 0, 0644);
            link(QFileInfo(target).path(), root() + QStringLiteral("/way"), n);
            program = root() + QStringLiteral("/way");
            break;
        case Plant::OwnLinkToNothing:
            program = folder(QStringLiteral("program"), 0, 0, 0755);
            target = home + QStringLiteral("/.hushlogin");
            link(target, program + QStringLiteral("/RANKS.INI"), player);
            break;
        case Plant::RootsLinkInOthersSticky:
        case Plant::OwnLinkInOthersSticky:
        case Plant::RootsLinkInRootsSticky:
            program = folder(QStringLiteral("program"), c.plant == Plant::RootsLinkInRootsSticky ? 0 : kStranger,
                             0, 01777);
            file(target, player, playerGroup, 0644);
            link(target, program + QStringLiteral("/RANKS.INI"),
                 c.plant == Plant::OwnLinkInOthersSticky ? player : 0);
            break;
        }
        SetRecordDirectoryForTesting(program);
        const FileState before = stateOf(target);

        const std::optional<QByteArray> result = runAs(asNobody ? nobody() : nullptr, [] {
            return QFile::encodeName(RecordFileName()) + (WriteRecordFile(kNew) ? "|wrote" : "|failed");
        });
        ASSERT_TRUE(result) << "could not play as the player";
        const QString place = c.followed ? target : xdg + QStringLiteral("/tumblo/RANKS.INI");
        EXPECT_EQ(*result, QFile::encodeName(place) + "|wrote");
        EXPECT_EQ(test::readBytes(place), FormatRecordBytes(kNew));
        if (!c.followed) {
            EXPECT_EQ(stateOf(target), before) << "the file the link leads to is left as it was";
        }
        SetRecordDirectoryForTesting(QString());
    }
}

TEST_F(RecordTrust, FileKeepsItsOwnerGroupAndMode)
{
    // Storing and deleting, by root who may give the new file away, and by a player who may not
    // and so writes in place.
    const uid_t n = nobody()->pw_uid;
    const gid_t ng = nobody()->pw_gid;
    const struct {
        const char *name;
        bool asNobody;
        uid_t uid;
        gid_t gid;
        mode_t folderMode, fileMode;
    } cases[] = {
        {"root's copy on a player's file", false, n, ng, 0755, 0640},
        {"root's copy on a group's file in a group folder", false, n, ng, 02775, 0664},
        {"a player's copy on root's file in a shared folder", true, 0, 0, 0777, 0666},
        {"a player's copy on their file of a group they are not in", true, n, 0, 0777, 0664},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(root()));
        const QString program = folder(QStringLiteral("program"), 0, c.gid, c.folderMode);
        const QString xdg = folder(QStringLiteral("xdg"), c.asNobody ? n : 0, c.asNobody ? ng : 0, 0700);
        const ScopedEnv xdgEnv("XDG_DATA_HOME", QFile::encodeName(xdg));
        const QString path = program + QStringLiteral("/RANKS.INI");
        file(path, c.uid, c.gid, c.fileMode);
        SetRecordDirectoryForTesting(program);
        const FileState before = stateOf(path);
        const passwd *player = c.asNobody ? nobody() : nullptr;

        const std::optional<QByteArray> stored = runAs(player, [] {
            const LoadedRecords loaded = LoadRecords();
            return QByteArray(StoreBeatenRecords(loaded, {true, true}, 99, 99, "Me").written ? "stored" : "failed");
        });
        ASSERT_TRUE(stored) << "could not play as the player";
        EXPECT_EQ(*stored, "stored");
        FileState after = stateOf(path);
        EXPECT_EQ(after.bytes, FormatRecordBytes({"99", "Me", "99", "Me"}));
        EXPECT_EQ(std::tuple(after.uid, after.gid, after.mode), std::tuple(before.uid, before.gid, before.mode));

        const std::optional<QByteArray> deleted = runAs(player, [] {
            return QByteArray(DeleteShownRecords(std::nullopt).outcome == LoadOutcome::Read ? "deleted" : "failed");
        });
        ASSERT_TRUE(deleted) << "could not play as the player";
        EXPECT_EQ(*deleted, "deleted");
        after = stateOf(path);
        EXPECT_EQ(after.bytes, FormatRecordBytes(ResetRecordTexts()));
        EXPECT_EQ(std::tuple(after.uid, after.gid, after.mode), std::tuple(before.uid, before.gid, before.mode));
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".lock"))) << "every lock is given back";
        SetRecordDirectoryForTesting(QString());
    }
}

} // namespace
} // namespace tumblo
