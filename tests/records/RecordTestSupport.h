// Shared by the record tests: a private record directory, file bytes, and scratch mounts.
#pragma once

#include "RecordFileTesting.h"
#include "RecordParse.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <ostream>
#include <sys/mount.h>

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

// Points the record file layer at a fresh directory for one test.
class RecordDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        SetRecordDirectoryForTesting(m_dir.path());
    }
    void TearDown() override { SetRecordDirectoryForTesting(QString()); }

    QString dir() const { return m_dir.path(); }
    QString recordPath() const { return QDir(m_dir.path()).filePath(QStringLiteral("RANKS.INI")); }
    QByteArray fileBytes() const { return readBytes(recordPath()); }
    void setFileBytes(const QByteArray &bytes) const { writeBytes(recordPath(), bytes); }

private:
    QTemporaryDir m_dir;
};

// A mount made for one test and always taken down again. Tests skip when mounting is refused.
class ScopedMount
{
public:
    ScopedMount() = default;
    ScopedMount(const ScopedMount &) = delete;
    ScopedMount &operator=(const ScopedMount &) = delete;
    ~ScopedMount() { unmount(); }

    // A tmpfs of the given size (e.g. "64k") on target.
    bool mountTmpfs(const QString &target, const char *size)
    {
        const std::string options = std::string("size=") + size;
        return record(target, ::mount("tmpfs", qPrintable(target), "tmpfs", 0, options.c_str()));
    }

    // The directory itself, made read-only through a bind mount onto itself.
    bool bindReadOnly(const QString &directory)
    {
        const QByteArray path = directory.toLocal8Bit();
        if (!record(directory, ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr)))
            return false;
        if (::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            m_error = std::strerror(errno);
            unmount();
            return false;
        }
        return true;
    }

    void unmount()
    {
        if (!m_target.isEmpty() && ::umount(qPrintable(m_target)) != 0)
            ::umount2(qPrintable(m_target), MNT_DETACH);
        m_target.clear();
    }

    std::string error() const { return m_error; }

private:
    bool record(const QString &target, int result)
    {
        if (result != 0) {
            m_error = std::strerror(errno);
            return false;
        }
        m_target = target;
        return true;
    }

    QString m_target;
    std::string m_error;
};

} // namespace tumblo::test
