// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one disabled test of this executable in a child process, under its own environment.
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace tumblo::test {

// Environment variable naming the folder where a child leaves its pictures.
inline constexpr char kPictureDirVariable[] = "TUMBLO_LOOK_OUT";

struct ChildResult {
    bool finished = false;
    int exitCode = -1;
    QString output;
};

// Runs the test named filter (one of the DISABLED_ tests) with changes added to this process's
// environment, offscreen; returns when it has ended, or after a minute.
ChildResult RunChildTest(const QString &filter, const QProcessEnvironment &changes);

} // namespace tumblo::test
