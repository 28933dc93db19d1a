// SPDX-License-Identifier: GPL-3.0-or-later
// Kills a writer of the record file at random moments: the file must always hold one whole set.
#include "RecordFaultsSets.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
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
    explicit WriterHelper(const QByteArray &directory)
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
            ::execl(RECORD_FAULTS_WRITER, RECORD_FAULTS_WRITER, directory.constData(), nullptr);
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

TEST(RecordFaults, KilledWriterLeavesOneWholeSet)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("RANKS.INI"));
    const QByteArray bytesA = FormatRecordBytes(faults::setA());
    const QByteArray bytesB = FormatRecordBytes(faults::setB());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytesA), bytesA.size());
    }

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
    WriterHelper helper(QFile::encodeName(dir.path()));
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
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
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
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    const int leftovers = int(files.size()) - 1;
    if (leftovers > 0)
        std::printf("left: %s\n", qPrintable(files.join(u' ')));
    std::printf("record faults: %d kills in %.1f s; the file then held the old set %d times, the new "
                "set %d times, anything else %d times; %d temporary files left\n",
                kills, clock.elapsed() / 1000.0, holdsOld, holdsNew, other, leftovers);
    EXPECT_EQ(kills, kKills);
    EXPECT_EQ(other, 0);
    // Kills must have landed both before and after a write was complete.
    EXPECT_GT(holdsOld, 0);
    EXPECT_GT(holdsNew, 0);
}

} // namespace
} // namespace tumblo
