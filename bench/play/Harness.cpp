// SPDX-License-Identifier: GPL-3.0-or-later
// Driving the game's windows from a bench program: waiting, new games, a well that never fills.
#include "Harness.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>

#include <cstdio>
#include <ctime>

namespace tumblo::bench {
namespace {

// Settled blocks above this board row count as a high stack: a piece cannot fall five rows
// within one check of the wipe, so the game never ends.
constexpr int kHighStackRow = 15;

} // namespace

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

Harness::Harness() : m_random(20240607)
{
    m_windows = std::make_unique<AppWindows>(&m_random);
    m_modalCloser.setInterval(20);
    QObject::connect(&m_modalCloser, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
    waitUntil([this] { return form().startupDone(); }, 5000);
}

Harness::~Harness() = default;

bool Harness::waitUntil(const std::function<bool()> &pred, int timeoutMs)
{
    // Sleeps in the event loop between events; the poll wakes it to give up in time.
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.start(5);
    while (!pred() && clock.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return pred();
}

void Harness::waitMs(int ms)
{
    // A plain event loop, as the game's own: it sleeps until an event or a timer is due.
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void Harness::flushPaints() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

void Harness::newGame(int startLevel, int startRows, bool customSet)
{
    Game &g = game();
    g.StartLevel = static_cast<Byte>(startLevel);
    g.StartRows = static_cast<Byte>(startRows);
    // The hand-chosen set never enters the records, so no name is asked for at the end.
    g.ChosenSet[1] = customSet ? 0 : 1;
    g.ChosenSet[2] = 0;
    g.ChosenSet[3] = customSet ? 1 : 0;
    m_random.reset();
    form().N1Click();
    flushPaints();
}

bool Harness::waitBannerDown()
{
    return waitUntil([this] { return game().BannerTicks == 100; }, 3000);
}

bool Harness::stackHigh() const
{
    const Game &g = m_windows->Form1->game;
    for (int row = kTopWellRow; row < kHighStackRow; ++row)
        for (int col = kLeftWellCol; col <= kRightWellCol; ++col)
            if (g.SettledBoard.at(row, col) != 0)
                return true;
    return false;
}

void Harness::wipeWell()
{
    Game &g = game();
    for (int row = kTopWellRow; row <= kBottomWellRow; ++row)
        for (int col = kLeftWellCol; col <= kRightWellCol; ++col)
            g.SettledBoard.at(row, col) = 0;
    g.StampPiece();
    form().ShowBoard();
}

void Harness::setClosingModals(bool on)
{
    if (on)
        m_modalCloser.start();
    else
        m_modalCloser.stop();
}

bool Harness::playShortGameToItsEnd()
{
    setClosingModals(true);
    newGame(9, 20, true);
    const bool over = waitUntil(
        [this] { return game().GameOver == 1 && !QApplication::activeModalWidget(); }, 20000);
    waitMs(500);
    setClosingModals(false);
    if (!over || QApplication::activeModalWidget()) {
        std::fprintf(stderr, "the game did not come to its end\n");
        return false;
    }
    return true;
}

PaintWatch::PaintWatch(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }

PaintWatch::~PaintWatch() { m_widget->removeEventFilter(this); }

bool PaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget && event->type() == QEvent::Paint) {
        ++m_painted;
        // Queued: runs once the paint and the flush to the screen are done.
        QMetaObject::invokeMethod(
            this,
            [this] { m_flushTimes.push_back(nowMs()); },
            Qt::QueuedConnection);
    }
    return false;
}

double PaintWatch::firstFlushAfter(double afterMs) const
{
    for (double t : m_flushTimes)
        if (t > afterMs)
            return t;
    return 0;
}

} // namespace tumblo::bench
