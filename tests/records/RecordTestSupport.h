// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the record tests: a private record directory, file bytes, and write access taken away.
#pragma once

#include "RecordFileTesting.h"
#include "RecordParse.h"
#include "ScopedEnv.h"
#include "ScopedMount.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <ostream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

// Failure messages show bytes as an escaped text rather than a list of chars.
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"';
    for (const char c : bytes.left(200)) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f && c != '"' && c != '\\') {
            *os << c;
        } else {
            const char digits[] = "0123456789abcdef";
            *os << "\\x" << digits[u >> 4] << digits[u & 15];
        }
    }
    *os << (bytes.size() > 200 ? "\"... (" + std::to_string(bytes.size()) + " bytes)" : "\"");
}

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace tumblo {

inline void PrintTo(const RecordTexts &t, std::ostream *os)
{
    *os << '{';
    ::PrintTo(t.BestLines, os);
    *os << ", ";
    ::PrintTo(t.BestLinesName, os);
    *os << ", ";
    ::PrintTo(t.BestScore, os);
    *os << ", ";
    ::PrintTo(t.BestScoreName, os);
    *os << '}';
}

} // namespace tumblo

namespace tumblo::test {

// Two record sets that differ in every field.
inline const RecordTexts kOld{"12", "Old", "34", "Old"};
inline const RecordTexts kNew{"56", "New", "78", "New"};

// The seven-shape set, whose games enter the records.
inline const QString kSeven = QStringLiteral("任天堂型");

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Points the record file layer at a fresh program directory for one test. The player's data
// folder lies inside it, so a read-only or full directory takes both places away, and no test
// reaches the real home.
class RecordDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        SetRecordDirectoryForTesting(m_dir.path());
        m_dataHome.emplace("XDG_DATA_HOME", QFile::encodeName(userDataDir()));
    }
    void TearDown() override
    {
        m_dataHome.reset();
        SetRecordDirectoryForTesting(QString());
    }

    // XDG_DATA_HOME during the test; created only when the records move there.
    QString userDataDir() const { return QDir(m_dir.path()).filePath(QStringLiteral("data")); }
    QString userRecordPath() const { return userDataDir() + QStringLiteral("/tumblo/RANKS.INI"); }

    // A folder in the file's place beside the program and in the player's data folder: the file
    // can be neither read nor created.
    void blockBothPlaces() const
    {
        ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("RANKS.INI")));
        ASSERT_TRUE(QDir().mkpath(userRecordPath()));
    }

    QString dir() const { return m_dir.path(); }
    QString recordPath() const { return QDir(m_dir.path()).filePath(QStringLiteral("RANKS.INI")); }
    QByteArray fileBytes() const { return readBytes(recordPath()); }
    void setFileBytes(const QByteArray &bytes) const { writeBytes(recordPath(), bytes); }

private:
    QTemporaryDir m_dir;
    std::optional<ScopedEnv> m_dataHome;
};

// Takes write access away the way the running user meets it: read-only bind mounts for root,
// who ignores modes, the mode bits for anyone else. Everything is given back on destruction.
class Rights
{
public:
    Rights() = default;
    Rights(const Rights &) = delete;
    Rights &operator=(const Rights &) = delete;
    ~Rights() { restore(); }

    bool readOnlyFolder(const QString &folder) { return readOnly(folder, 0555); }
    bool readOnlyFile(const QString &file) { return readOnly(file, 0444); }

    // A read-only folder whose file, if there, cannot be written either (a player's own file in a
    // folder they cannot write is written in place; root's read-only mount covers both at once).
    bool readOnlyFolderAndFile(const QString &folder, const QString &file)
    {
        if (!asRoot() && QFileInfo::exists(file) && !readOnlyFile(file))
            return false;
        return readOnlyFolder(folder);
    }

    // A read-only folder holding a file that can still be written.
    bool readOnlyFolderWritableFile(const QString &folder, const QString &file)
    {
        if (!readOnlyFolder(folder))
            return false;
        if (!asRoot())
            return true;
        auto mount = std::make_unique<ScopedMount>();
        const bool ok = mount->bindReadWrite(file);
        m_error = mount->error();
        m_mounts.push_back(std::move(mount));
        return ok;
    }

    void restore()
    {
        while (!m_mounts.empty())
            m_mounts.pop_back(); // innermost first
        for (const auto &[path, mode] : m_modes)
            ::chmod(QFile::encodeName(path).constData(), mode);
        m_modes.clear();
    }

    std::string error() const { return m_error; }

private:
    static bool asRoot() { return ::geteuid() == 0; }

    bool readOnly(const QString &path, mode_t mode)
    {
        if (asRoot()) {
            auto mount = std::make_unique<ScopedMount>();
            const bool ok = mount->bindReadOnly(path);
            m_error = mount->error();
            m_mounts.push_back(std::move(mount));
            return ok;
        }
        struct stat st {};
        const QByteArray name = QFile::encodeName(path);
        if (::stat(name.constData(), &st) != 0 || ::chmod(name.constData(), mode) != 0) {
            m_error = std::strerror(errno);
            return false;
        }
        m_modes.emplace_back(path, st.st_mode & 07777);
        return true;
    }

    std::vector<std::unique_ptr<ScopedMount>> m_mounts;
    std::vector<std::pair<QString, mode_t>> m_modes;
    std::string m_error;
};

} // namespace tumblo::test
