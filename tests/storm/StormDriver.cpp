// SPDX-License-Identifier: GPL-3.0-or-later
// The storm's program lifecycle, main loop, checks and summary.
#include "StormDriver.h"

#include "AppWindows.h"
#include "RecordFileTesting.h"
#include "StormChecks.h"
#include "TForm1.h"
#include "WindowOps.h"

#include <QApplication>
#include <QFile>
#include <QTest>

namespace tumblo::storm {

// Passes every window operation on to the play window, counting games as they start and end.
class CountingOps final : public WindowOps {
public:
    // Keeps references only, so the form and both counters must outlive every call made through
    // this object.
    CountingOps(TForm1 &form, int &started, int &ended)
        : m_form(form), m_started(started), m_ended(ended) {}

    void ShowBoard() override { m_form.ShowBoard(); }
    void ShowNextPiece() override { m_form.ShowNextPiece(); }
    void ShowCounters() override { m_form.ShowCounters(); }
    void ShowFirstPiece() override { m_form.ShowFirstPiece(); }
    void HideWellRow(int row) override { m_form.HideWellRow(row); }
    void StartLevelBanner() override { m_form.StartLevelBanner(); }
    void NamePieceSet(std::string_view name) override { m_form.NamePieceSet(name); }
    void MarkPlayRunning() override
    {
        ++m_started;
        m_form.MarkPlayRunning();
    }
    void SetFallInterval(std::uint16_t ms) override { m_form.SetFallInterval(ms); }
    void StartFallTimer() override { m_form.StartFallTimer(); }
    void EndGame() override
    {
        // Tested before the call is passed on, so an EndGame that arrives with GameOver already
        // set is forwarded but not counted.
        if (m_form.game.GameOver == 0)
            ++m_ended;
        m_form.EndGame();
    }

private:
    TForm1 &m_form;
    int &m_started;
    int &m_ended;
};

// The three generators get different seeds derived from one, so draws from one do not advance
// another. The callback tests m_windows because the answerer also exists while no program does.
StormDriver::StormDriver(const StormConfig &config)
    : m_config(config),
      m_dice(config.seed),
      m_answerDice(config.seed ^ 0x2545f4914f6cdd1dULL),
      m_random(config.seed ^ 0x9e3779b97f4a7c15ULL),
      m_answerer(m_answerDice, m_log, [this] { return m_windows ? CheckFrozen(form()) : QString(); })
{
    // The record directory and the data folder are redirected before any program is built, so each
    // one starts with the temporary paths in place.
    SetRecordDirectoryForTesting(m_recordDir.path());
    m_dataHome.emplace("XDG_DATA_HOME", QFile::encodeName(m_recordDir.filePath(QStringLiteral("data"))));
    m_answerer.setHeldKeys(
        [this] { return std::vector<int>(m_heldByEvents.begin(), m_heldByEvents.end()); });
    // Only m_heldByEvents forgets the key here; m_held keeps its entry.
    m_answerer.setKeyTouched([this](int key) { m_heldByEvents.erase(key); });
    // As the program runs: closing the play window ends a run, not the application's loop.
    QApplication::setQuitOnLastWindowClosed(false);
}

StormDriver::~StormDriver()
{
    // The answerer stops first because its callbacks reach into the windows, and the redirected
    // paths are given back only once the program is gone.
    m_answerer.stop();
    endProgram();
    SetRecordDirectoryForTesting(QString());
    m_dataHome.reset();
}

// Valid only between startProgram and endProgram, while m_windows is set.
TForm1 &StormDriver::form() { return *m_windows->Form1; }

void StormDriver::startProgram()
{
    ++m_programs;
    m_log.note(QStringLiteral("program %1 starts").arg(m_programs));
    m_closed = false;
    m_calmUntil = 0;
    m_held.clear();
    m_heldByEvents.clear();
    // The order matters: the wrapper needs the finished form, and the game can be attached only
    // once the wrapper exists.
    m_windows = std::make_unique<AppWindows>(&m_random);
    m_ops = std::make_unique<CountingOps>(form(), m_gamesStarted, m_gamesEnded);
    form().game.Attach(m_ops.get(), &m_random);
    // Only sets a flag. run() replaces the program later, since destroying the window inside its
    // own signal would pull it away from the code still running.
    connect(m_windows->Form1.get(), &TForm1::closed, this, [this] { m_closed = true; });
    m_answerer.setPlayWindow(&form());
}

void StormDriver::endProgram()
{
    // The answerer lets go of the form before it is destroyed. m_ops goes last because the game
    // inside the windows was given a raw pointer to it.
    m_answerer.setPlayWindow(nullptr);
    m_windows.reset();
    m_ops.reset();
}

void StormDriver::settle(int ms)
{
    // The game's own timers run meanwhile; modal windows they open are answered.
    if (ms <= 0)
        QCoreApplication::processEvents();
    else
        QTest::qWait(ms);
}

void StormDriver::check(const char *when)
{
    // The first failure stands; later calls leave its text and log tail as they were.
    if (!m_failure.isEmpty())
        return;
    // Faults are tried in a fixed order, and each later test runs only if the earlier ones found
    // nothing.
    QString fault = m_leaveFault.isEmpty() ? m_answerer.fault() : m_leaveFault;
    if (fault.isEmpty() && QApplication::activeModalWidget())
        fault = QStringLiteral("a modal window (%1) is still open after the action")
                    .arg(ModalKind(QApplication::activeModalWidget()));
    // A closed play window is exempt from this check, but its dialogs are still compared below, as
    // m_windows lives until endProgram.
    if (fault.isEmpty() && m_windows && !m_closed)
        fault = CheckPlayState(form());
    if (fault.isEmpty() && m_windows && !QApplication::activeModalWidget())
        fault = CheckBuiltWindows(form());
    if (fault.isEmpty())
        return;
    // The last three texts go in through one arg call, so a percent sign followed by a digit in a
    // fault or log line is not taken for a placeholder.
    m_failure = QStringLiteral("storm seed %1, after action %2 (%3):\n%4\nlast actions:\n%5")
                    .arg(m_config.seed).arg(m_log.actions()).arg(QLatin1String(when), fault,
                                                                 m_log.tail());
}

void StormDriver::run()
{
    m_clock.start();
    m_answerer.start();
    startProgram();
    // Widened before multiplying, so a large number of seconds does not overflow int.
    const qint64 budgetMs = qint64(m_config.seconds) * 1000;
    while (m_failure.isEmpty() && m_log.actions() < m_config.actions
           && m_clock.elapsed() < budgetMs) {
        act();
        check("action");
        // The closing action is checked first, then the program is replaced, and the fresh one is
        // checked before any action touches it.
        if (m_closed) {
            m_log.note(QStringLiteral("program %1 has closed").arg(m_programs));
            endProgram();
            startProgram();
            check("restart");
        }
        // Mostly short gaps; now and then long enough for a banner to run out or a piece to land.
        const int gap = m_dice.chance(0.97) ? m_dice.below(16) : m_dice.between(100, 500);
        // A gap is 0 to 15 ms in about 97 of 100 rounds; 0 just handles the events already
        // pending.
        settle(gap);
        check("wait");
    }
    m_answerer.stop();
}

QString StormDriver::summary() const
{
    QString text = QStringLiteral("storm seed %1: %2 actions in %3 s, %4 program runs, "
                                  "%5 games started, %6 ended, %7 modal windows answered\n")
                       .arg(m_config.seed).arg(m_log.actions())
                       .arg(double(m_clock.elapsed()) / 1000.0, 0, 'f', 1)
                       .arg(m_programs).arg(m_gamesStarted).arg(m_gamesEnded)
                       .arg(m_answerer.answered());
    text += QStringLiteral("  actions:");
    for (const auto &[kind, n] : m_log.kinds())
        text += QStringLiteral(" %1 %2,").arg(QString::fromStdString(kind)).arg(n);
    // Removes the trailing comma, or the colon when nothing was counted.
    text.chop(1);
    text += QStringLiteral("\n  modal windows:");
    // The first six characters of each counter name are left out of the summary.
    for (const auto &[kind, n] : m_log.other())
        text += QStringLiteral(" %1 %2,").arg(QString::fromStdString(kind).mid(6)).arg(n);
    text.chop(1);
    text += QStringLiteral("\n  menu openings, first in their program / later:");
    for (const auto &[name, counts] : m_openings)
        text += QStringLiteral(" %1 %2/%3,").arg(name).arg(counts.first).arg(counts.second);
    text.chop(1);
    return text + u'\n';
}

} // namespace tumblo::storm
