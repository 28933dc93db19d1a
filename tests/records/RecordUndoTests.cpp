// SPDX-License-Identifier: GPL-3.0-or-later
// The old bytes kept while a long file is written in place: put back after a killed write, and
// only then, so that what another copy stored since stays.
#include "RecordParse.h"
#include "RecordStore.h"
#include "RecordTestSupport.h"

#include <sys/stat.h>

namespace tumblo {
namespace {

using RecordUndo = test::RecordDirTest;

TEST_F(RecordUndo, PutBackOnlyWhatAKilledWriteLeft)
{
    const QByteArray oldBytes = FormatRecordBytes({"1", QByteArray(6000, 'o'), "2", "Old"});
    const QByteArray newBytes = FormatRecordBytes({"3", QByteArray(9000, 'n'), "4", "New"});
    const QByteArray otherBytes = FormatRecordBytes({"5", "Other", "6", "Other"});
    QByteArray torn = newBytes.left(4096) + oldBytes.mid(4096);
    torn += QByteArray(newBytes.size() - torn.size(), '\0'); // the room reserved for the new bytes
    const struct {
        const char *name;
        QByteArray now, after;
        // Killed while the kept bytes were themselves being written: only their temporary is there.
        bool keptHalf = false;
    } cases[] = {
        {"killed half way", torn, oldBytes},
        {"killed before the first byte", oldBytes, oldBytes},
        {"killed once the new bytes were in", newBytes, newBytes},
        {"another copy stored whole records since", otherBytes, otherBytes},
        {"killed while keeping the old bytes", oldBytes, oldBytes, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setFileBytes(c.now);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(recordPath()).constData(), &st), 0);
        // As the writer leaves it: a header, then the old bytes and the new.
        const QString undo = userDataDir() + QStringLiteral("/tumblo/undo-%1-%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(undo).path()));
        const QByteArray kept = "TumbloUndo1\n" + QByteArray::number(oldBytes.size()) + ' '
            + QByteArray::number(newBytes.size()) + '\n' + oldBytes + newBytes;
        const QString written = c.keptHalf ? undo + QStringLiteral(".new") : undo;
        test::writeBytes(written, c.keptHalf ? kept.left(5000) : kept);

        const LoadedRecords loaded = LoadRecords();
        EXPECT_EQ(loaded.outcome, LoadOutcome::Read);
        EXPECT_EQ(loaded.texts, ParseRecordBytes(c.after));
        EXPECT_EQ(fileBytes(), c.after);
        EXPECT_FALSE(QFileInfo::exists(written)) << "forgotten once settled";
    }
}

} // namespace
} // namespace tumblo
