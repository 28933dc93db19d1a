// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a program under measure: prints the time from exec to its main window's first paint.
//
// Loaded with LD_PRELOAD, so the program itself needs no bench code. With TUMBLO_BENCH_FIRST_PAINT
// set, the application gets an event filter; once the main window's first paint has been handled
// (painted and flushed: the next turn of the event loop), it prints
//     tumblo-bench first-paint-ms <ms>
// waits TUMBLO_BENCH_SETTLE_MS (default 0) so that start-up work queued behind the paint counts in
// the peak memory, prints "tumblo-bench vmhwm-kb <kB>" and quits.
//
// With TUMBLO_BENCH_OPEN set to menu captions separated by '|', once settled it chooses each of
// them in turn from the main window's menu and prints, for each, the time from the command to
// the end of the first paint of the window it opens (painted and flushed), then closes it:
//     tumblo-bench open-ms <n> <ms>
// n counts the commands from 1; the peak memory follows once every window has been opened.
//
// TUMBLO_BENCH_FIRST_PAINT holds the parent's CLOCK_MONOTONIC time in nanoseconds taken just
// before it spawned the program; any other value falls back to the process start time of
// /proc/self/stat, which only has clock-tick (10 ms) resolution.
// The main window is the first top-level QMainWindow to be painted, or, with
// TUMBLO_BENCH_WINDOW_CLASS set, the first top-level widget of that class name.
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

qint64 clockNs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Nanoseconds since this process was exec'd.
qint64 nsSinceExec()
{
    bool ok = false;
    const qint64 parentStamp = qEnvironmentVariable("TUMBLO_BENCH_FIRST_PAINT").toLongLong(&ok);
    if (ok && parentStamp > 1000)
        return clockNs(CLOCK_MONOTONIC) - parentStamp;

    // Field 22 of /proc/self/stat, counted after the command name, which may hold blanks.
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const qint64 startTicks = fields.at(19).toLongLong();
    const qint64 startNs = startTicks * (1000000000 / sysconf(_SC_CLK_TCK));
    return clockNs(CLOCK_BOOTTIME) - startNs;
}

long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

class FirstPaintWatcher : public QObject {
public:
    explicit FirstPaintWatcher(QObject *parent)
        : QObject(parent), m_windowClass(qgetenv("TUMBLO_BENCH_WINDOW_CLASS"))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (!m_seen && isMainWindow(watched)) {
            m_seen = true;
            m_mainWindow = static_cast<QWidget *>(watched);
            // Queued: runs once this paint, its children's and the flush have finished.
            QMetaObject::invokeMethod(this, &FirstPaintWatcher::report, Qt::QueuedConnection);
        } else if (m_opening && watched != m_mainWindow && qobject_cast<QDialog *>(watched)) {
            m_opening = nullptr;
            // The modal loop runs this once the window's first paint has been flushed.
            QMetaObject::invokeMethod(
                this, [this, dialog = static_cast<QDialog *>(watched)] { opened(dialog); },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool isMainWindow(QObject *object) const
    {
        if (!object->isWidgetType() || !static_cast<QWidget *>(object)->isWindow())
            return false;
        if (m_windowClass.isEmpty())
            return object->inherits("QMainWindow");
        return m_windowClass == object->metaObject()->className();
    }

    void report()
    {
        std::printf("tumblo-bench first-paint-ms %.3f\n", double(nsSinceExec()) / 1e6);
        std::fflush(stdout);
        const int settleMs = qEnvironmentVariableIntValue("TUMBLO_BENCH_SETTLE_MS");
        m_toOpen = qEnvironmentVariable("TUMBLO_BENCH_OPEN").split(u'|', Qt::SkipEmptyParts);
        QTimer::singleShot(settleMs, this, &FirstPaintWatcher::openNext);
    }

    // Chooses the next command; its window's loop runs inside trigger().
    void openNext()
    {
        if (m_toOpen.isEmpty()) {
            std::printf("tumblo-bench vmhwm-kb %ld\n", peakRssKb());
            std::fflush(stdout);
            QCoreApplication::quit();
            return;
        }
        const QString caption = m_toOpen.takeFirst();
        QAction *command = nullptr;
        for (QAction *action : m_mainWindow->findChildren<QAction *>())
            if (action->text() == caption)
                command = action;
        if (!command) {
            std::printf("tumblo-bench no-command %s\n", caption.toUtf8().constData());
            std::fflush(stdout);
            QCoreApplication::quit();
            return;
        }
        ++m_opened;
        m_opening = command;
        m_openStart = clockNs(CLOCK_MONOTONIC);
        command->trigger();
        // A short pause between windows, as between a player's commands.
        QTimer::singleShot(50, this, &FirstPaintWatcher::openNext);
    }

    void opened(QDialog *dialog)
    {
        std::printf("tumblo-bench open-ms %d %.3f\n", m_opened,
                    double(clockNs(CLOCK_MONOTONIC) - m_openStart) / 1e6);
        std::fflush(stdout);
        dialog->reject();
    }

    QByteArray m_windowClass;
    bool m_seen = false;
    QWidget *m_mainWindow = nullptr;
    QStringList m_toOpen;
    QAction *m_opening = nullptr;
    int m_opened = 0;
    qint64 m_openStart = 0;
};

void installFirstPaintWatcher()
{
    if (!qEnvironmentVariableIsSet("TUMBLO_BENCH_FIRST_PAINT"))
        return;
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new FirstPaintWatcher(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstPaintWatcher)
