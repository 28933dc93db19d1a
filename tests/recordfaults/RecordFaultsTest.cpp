// SPDX-License-Identifier: GPL-3.0-or-later
// Kills a writer of the record file at random moments: the file must always hold one whole set.
#include "RecordFaultsSets.h"
#include "RecordFileTesting.h"
#include "RecordStore.h"
#include "ScopedEnv.h"
#include "ScopedMount.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <cstdio>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace tumblo {
namespace {

// The helper program, which forks a writer for each round.
class WriterHelper
{
public:
    WriterHelper(const QByteArray &directory, const char *pair)
    {
        int toHelper[2], fromHelper[2];
        if (::pipe(toHelper) != 0 || ::pipe(fromHelper) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(toHelper[0], STDIN_FILENO);
            ::dup2(fromHelper[1], STDOUT_FILENO);
            for (int fd : {toHelper[0], toHelper[1], fromHelper[0], fromHelper[1]})
                ::close(fd);
            ::execl(RECORD_FAULTS_WRITER, RECORD_FAULTS_WRITER, directory.constData(), pair, nullptr);
            ::_exit(127);
        }
        ::close(toHelper[0]);
        ::close(fromHelper[1]);
        m_requests = toHelper[1];
        m_replies = fromHelper[0];
    }

    ~WriterHelper()
    {
        if (m_requests >= 0)
            ::close(m_requests); // end of input ends the helper
        if (m_replies >= 0)
            ::close(m_replies);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }

    // Starts a writer; returns its pid once it is about to write, or -1.
    pid_t startWriter()
    {
        pid_t writer = -1;
        if (::write(m_requests, "w", 1) != 1 || !readFully(&writer, sizeof writer))
            return -1;
        return writer;
    }

    // Waits until the helper has seen the writer end; returns its wait status, or -1.
    int writerStatus()
    {
        int status = -1;
        return readFully(&status, sizeof status) ? status : -1;
    }

private:
    bool readFully(void *data, std::size_t size)
    {
        auto *bytes = static_cast<char *>(data);
        while (size > 0) {
            const ssize_t got = ::read(m_replies, bytes, size);
            if (got <= 0)
                return false;
            bytes += got;
            size -= std::size_t(got);
        }
        return true;
    }

    pid_t m_pid = -1;
    int m_requests = -1;
    int m_replies = -1;
};

enum class Write {
    Replace, // the folder can be written: a new file renamed over the old
    InPlace  // only the file can: overwritten where it is
};

// The folder made read-only with the file in it still writable, as the running user meets it:
// read-only bind mounts for root, who ignores modes, the mode bits for anyone else.
class FileOnlyWritable
{
public:
    bool make(const QString &folder, const QString &file)
    {
        if (::geteuid() == 0) {
            if (!m_folder.bindReadOnly(folder) || !m_file.bindReadWrite(file)) {
                m_error = m_folder.error() + m_file.error();
                return false;
            }
            return true;
        }
        m_chmodded = QFile::encodeName(folder);
        return ::chmod(m_chmodded.constData(), 0555) == 0;
    }
    ~FileOnlyWritable()
    {
        if (!m_chmodded.isEmpty())
            ::chmod(m_chmodded.constData(), 0700);
    }
    std::string error() const { return m_error; }

private:
    test::ScopedMount m_folder, m_file;
    QByteArray m_chmodded;
    std::string m_error;
};

struct Soak {
    const char *name;
    const char *pair;
    Write write;
};

void PrintTo(const Soak &soak, std::ostream *os)
{
    *os << soak.name;
}

class RecordFaults : public ::testing::TestWithParam<Soak>
{
};

// A replaced file holds one whole set at every moment. A file written in place may be caught
// half written, and reads as one whole set once the next copy has loaded it.
TEST_P(RecordFaults, KilledWriterLeavesOneWholeSet)
{
    const Soak c = GetParam();
    // Writes in place sync the file and the kept old bytes several times a round; in memory the
    // thousand rounds take seconds, and a kill meets the same page-by-page writes.
    const bool inMemory = c.write == Write::InPlace && QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    const QString base = inMemory ? QStringLiteral("/dev/shm/tumblo-faults-XXXXXX") : QString();
    QTemporaryDir dir(base.isEmpty() ? QDir::tempPath() + QStringLiteral("/tumblo-faults-XXXXXX") : base);
    QTemporaryDir data(base.isEmpty() ? QDir::tempPath() + QStringLiteral("/tumblo-faults-XXXXXX") : base);
    ASSERT_TRUE(dir.isValid() && data.isValid());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("RANKS.INI"));
    const auto sets = faults::sets(c.pair);
    const QByteArray bytesA = FormatRecordBytes(sets[0]);
    const QByteArray bytesB = FormatRecordBytes(sets[1]);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytesA), bytesA.size());
    }
    // The old bytes of a write in place are kept in the player's data folder.
    const test::ScopedEnv dataHome("XDG_DATA_HOME", QFile::encodeName(data.path()));
    FileOnlyWritable rights;
    if (c.write == Write::InPlace && !rights.make(dir.path(), path))
        GTEST_SKIP() << "TUMBLO-SKIP: cannot make a read-only folder here: " << rights.error();
    SetRecordDirectoryForTesting(dir.path());
    // What the file holds, as the game reads it once a copy has loaded it.
    const auto records = [&](const QByteArray &bytes) {
        if (c.write == Write::Replace)
            return bytes;
        const LoadedRecords loaded = LoadRecords();
        return loaded.outcome == LoadOutcome::Read ? FormatRecordBytes(loaded.texts) : QByteArray("<unread>");
    };

    std::mt19937 random(20240601);
    // Kills should land both inside a write and after one has finished; a slow build (sanitizers)
    // or a busy disk makes a write take longer, so the range of delays follows what is seen.
    int maxDelayMicroseconds = 8000;
    constexpr int kKills = 1000;
    int kills = 0, holdsOld = 0, holdsNew = 0, other = 0;
    QByteArray before = bytesA;
    QElapsedTimer clock;
    clock.start();
    // The kill count is the aim; the clock only guards against a machine far slower than expected.
    WriterHelper helper(QFile::encodeName(dir.path()), c.pair);
    while (kills < kKills && clock.elapsed() < 45'000) {
        const pid_t pid = helper.startWriter();
        ASSERT_GT(pid, 0) << "the writer did not start";
        if (kills > 0 && kills % 100 == 0) {
            if (holdsNew == 0 && maxDelayMicroseconds < 256'000)
                maxDelayMicroseconds *= 2;
            else if (holdsOld == 0 && maxDelayMicroseconds > 500)
                maxDelayMicroseconds /= 2;
        }
        ::usleep(useconds_t(std::uniform_int_distribution<int>(0, maxDelayMicroseconds)(random)));
        ::kill(pid, SIGKILL);
        const int status = helper.writerStatus();
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        ++kills;

        QFile file(path);
        const QByteArray bytes = records(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>"));
        if (bytes == before) {
            ++holdsOld;
        } else if (bytes == bytesA || bytes == bytesB) {
            ++holdsNew;
            before = bytes;
        } else {
            ++other;
            std::printf("round %d left %lld bytes\n", kills, static_cast<long long>(bytes.size()));
            before = bytes;
        }
    }
    SetRecordDirectoryForTesting(QString());
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)
        + QDir(data.path() + QStringLiteral("/tumblo")).entryList(QDir::Files | QDir::Hidden);
    const int leftovers = int(files.size()) - 1;
    if (leftovers > 0)
        std::printf("left: %s%s\n", qPrintable(files.mid(0, 10).join(u' ')), files.size() > 10 ? " ..." : "");
    std::printf("record faults, %s: %d kills in %.1f s; the file then held the old set %d times, the new "
                "set %d times, anything else %d times; %d other files left\n",
                c.name, kills, clock.elapsed() / 1000.0, holdsOld, holdsNew, other, leftovers);
    EXPECT_EQ(kills, kKills);
    EXPECT_EQ(other, 0);
    // Kills must have landed both before and after a write was complete.
    EXPECT_GT(holdsOld, 0);
    EXPECT_GT(holdsNew, 0);
    if (c.write == Write::InPlace) {
        EXPECT_EQ(leftovers, 0) << "the kept old bytes go once put back";
    }
}

INSTANTIATE_TEST_SUITE_P(, RecordFaults,
                         ::testing::Values(Soak{"replaced, under and over a page", "mixed", Write::Replace},
                                           Soak{"in place, under a page", "small", Write::InPlace},
                                           Soak{"in place, under and over a page", "mixed", Write::InPlace},
                                           Soak{"in place, several pages", "large", Write::InPlace}),
                         [](const auto &info) { return std::string(info.param.pair) + (info.param.write == Write::Replace ? "Replaced" : "InPlace"); });

} // namespace
} // namespace tumblo
