// Starting Xvfb on a free display number, then openbox, and waiting until each is ready.
#include "XSession.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace tumblo::test {
namespace {

constexpr int kStartMs = 10000;

} // namespace

QByteArray &SessionDisplay()
{
    static QByteArray display;
    return display;
}

QString &SessionError()
{
    static QString error;
    return error;
}

bool XSession::fail(const QString &why)
{
    m_error = why;
    stop();
    return false;
}

bool XSession::start()
{
    // A test killed midway (a timeout, a closed pipe) takes its servers with it.
    const auto dieWithTest = [] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); };
    m_server.setChildProcessModifier(dieWithTest);
    m_windowManager.setChildProcessModifier(dieWithTest);
    // -displayfd picks a free number and writes it once the server listens. A short key repeat
    // delay, so that a held key repeats within the tests' time.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-ardelay"), QStringLiteral("200"),
                    QStringLiteral("-arinterval"), QStringLiteral("30")});
    if (!m_server.waitForStarted(kStartMs))
        return fail(QStringLiteral("Xvfb does not start"));
    QElapsedTimer clock;
    clock.start();
    QByteArray number;
    while (!number.endsWith('\n')) {
        if (clock.elapsed() > kStartMs || m_server.state() != QProcess::Running)
            return fail(QStringLiteral("Xvfb gave no display number"));
        m_server.waitForReadyRead(100);
        number += m_server.readAllStandardOutput();
    }
    m_display = ':' + number.trimmed();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
    m_windowManager.setProcessEnvironment(environment);
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.setStandardErrorFile(QProcess::nullDevice());
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_windowManager.waitForStarted(kStartMs))
        return fail(QStringLiteral("openbox does not start"));
    // Managing once it has set its check window on the root.
    while (true) {
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral("xprop"),
                    {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        probe.waitForFinished(kStartMs);
        if (probe.readAllStandardOutput().contains("window id"))
            return true;
        if (clock.elapsed() > 2 * kStartMs || m_windowManager.state() != QProcess::Running)
            return fail(QStringLiteral("openbox does not manage the display"));
        QThread::msleep(50);
    }
}

void XSession::stop()
{
    for (QProcess *process : {&m_windowManager, &m_server}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

} // namespace tumblo::test
