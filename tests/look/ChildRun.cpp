// SPDX-License-Identifier: GPL-3.0-or-later
// Child processes for what must be set before the application object exists: locale, scale factor.
#include "ChildRun.h"

#include <QCoreApplication>
#include <QProcess>

namespace tumblo::test {

// Starts this same executable again, so the child builds its own application object under the
// changed environment.
ChildResult RunChildTest(const QString &filter, const QProcessEnvironment &changes)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Goes after the offscreen default, so a platform named in changes wins.
    for (const QString &key : changes.keys())
        env.insert(key, changes.value(key));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Without the first flag GoogleTest would leave out the DISABLED_ test and still exit with 0.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + filter});
    ChildResult result;
    result.finished = child.waitForFinished(60000);
    if (!result.finished)
        child.kill();
    // A child that crashed gets -1, so it can't pass for a clean exit.
    result.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    result.output = QString::fromLocal8Bit(child.readAll());
    return result;
}

} // namespace tumblo::test
