// SPDX-License-Identifier: GPL-3.0-or-later
// Real X key events (xdotool) under openbox: keys carried across the end of a game into the
// windows that follow, the player leaving for another program or minimising, and P by its place.
#include "DesktopSession.h"
#include "PlayFixture.h"

#include "GlyphButton.h"
#include "KeyCarryGuard.h"
#include "RecordFile.h"
#include "TForm3.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace tumblo::test {

// Under openbox, with a short key repeat delay, so that a held key repeats within the tests' time.
DesktopSessionNeeds DesktopNeeds()
{
    return {{QStringLiteral("-ardelay"), QStringLiteral("200"), QStringLiteral("-arinterval"),
             QStringLiteral("30")},
            {}};
}

namespace {

const QString kQuestion = QStringLiteral("真的想要删除最高纪录?");

// Watches the windows that open while a script plays, every 10 ms and inside their modal loops,
// and the events they are sent.
class Watch : public QObject {
public:
    Watch(QString flags, const QProcess &script) : m_flags(std::move(flags)), m_script(script)
    {
        connect(&m_poll, &QTimer::timeout, this, &Watch::poll);
        m_poll.start(10);
        qApp->installEventFilter(this); // after the guard, so it sees what the guard swallows
    }
    ~Watch() override { qApp->removeEventFilter(this); }

    bool recordsSeen = false;
    bool focusLeftOk = false;
    bool questionSeen = false;
    bool nameBoxSeen = false;
    qint64 nameBoxMs = -1;
    // Both numbers 0: the file was put back to its fresh state.
    bool recordsReset = false;
    int downPressesInRecords = 0;
    // A window still open well after the script has ended is closed.
    bool leftOpen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Counted where X delivers them, before the guard can swallow them.
        auto *records = qobject_cast<TForm3 *>(QApplication::activeModalWidget());
        if (event->type() == QEvent::KeyPress && records && watched == records->windowHandle()
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && ++downPressesInRecords == 4)
            touch("repeats");
        // The name box's time on screen, from its own show and hide rather than a poll's view.
        if (qobject_cast<QInputDialog *>(watched)) {
            if (event->type() == QEvent::Show && !nameBoxSeen) {
                nameBoxSeen = true;
                m_nameBoxClock.start();
            } else if (event->type() == QEvent::Hide && nameBoxSeen && nameBoxMs < 0) {
                nameBoxMs = m_nameBoxClock.elapsed();
            }
        }
        return false;
    }

private:
    void touch(const char *name)
    {
        QFile file(QDir(m_flags).filePath(QLatin1String(name)));
        file.open(QIODevice::WriteOnly);
    }

    void poll()
    {
        RecordTexts texts;
        if (ReadRecordFile(texts) && texts.BestLines == "0" && texts.BestScore == "0")
            recordsReset = true;
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *records = qobject_cast<TForm3 *>(modal)) {
            if (!recordsSeen)
                touch("records");
            recordsSeen = true;
            if (records->focusWidget() != records->BitBtn1)
                focusLeftOk = true;
        }
        if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->text() == kQuestion) {
            if (!questionSeen)
                touch("question");
            questionSeen = true;
        }
        const bool scriptOver = m_script.state() == QProcess::NotRunning;
        if (modal && scriptOver && ++m_openAfterScript > 150) {
            leftOpen = true;
            modal->close();
        }
    }

    QString m_flags;
    const QProcess &m_script;
    QTimer m_poll;
    QElapsedTimer m_nameBoxClock;
    int m_openAfterScript = 0;
};

class DesktopKeysTest : public PlayTest {
protected:
    void SetUp() override
    {
        if (!SkipReason().isEmpty())
            GTEST_SKIP() << SkipReason().toStdString();
        ASSERT_TRUE(m_flags.isValid());
        // A new keymap makes openbox grab the keyboard for a moment, which a focused window sees
        // as losing it: the layout changes while no play window exists.
        if (!m_layout.isEmpty()) {
            ASSERT_EQ(run(QStringLiteral("setxkbmap ") + m_layout), 0);
        }
        PlayTest::SetUp();
        ASSERT_TRUE(takeXFocus());
    }

    void TearDown() override
    {
        if (SkipReason().isEmpty()) {
            run(QStringLiteral("xdotool keyup Down keyup Left keyup Return"));
            QTest::qWait(50);
        }
        PlayTest::TearDown();
        if (!m_layout.isEmpty())
            run(QStringLiteral("setxkbmap us"));
    }

    // The keyboard layout of the whole test, when not the US one.
    QString m_layout;

    // A game at level 9 over 20 filled rows: over within a second or two.
    void startShortGame()
    {
        game().StartLevel = 9;
        game().StartRows = 20;
        startGame();
    }

    // Runs a shell script on the test's display; $F is a folder for flags, waitfor NAME waits
    // for one (set by the watch), $PLAY is the play window.
    void startScript(const QString &script)
    {
        const QString prelude = QStringLiteral(
            "F='%1'; PLAY=%2; waitfor() { i=0; while [ ! -e \"$F/$1\" ] && [ $i -lt 500 ]; "
            "do sleep 0.02; i=$((i+1)); done; }\n").arg(m_flags.path()).arg(form().winId());
        m_script.setProcessChannelMode(QProcess::ForwardedChannels);
        m_script.start(QStringLiteral("sh"), {QStringLiteral("-c"), prelude + script});
        ASSERT_TRUE(m_script.waitForStarted());
    }

    // Waits for the script and the windows it answers; true when all is over in time.
    bool finishScript()
    {
        const bool over = QTest::qWaitFor(
            [this] { return m_script.state() == QProcess::NotRunning; }, 30000);
        return QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000) && over;
    }

    static int run(const QString &script)
    {
        return QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), script});
    }

    // Qt calls a window active before X gives it the keyboard; keys sent in between go elsewhere.
    bool takeXFocus()
    {
        form().activateWindow();
        return QTest::qWaitForWindowActive(&form(), 10000)
            && run(QStringLiteral("xdotool windowactivate --sync %1; i=0;"
                                  " while [ \"$(xdotool getwindowfocus)\" != %1 ]; do"
                                  " [ $i -lt 500 ] || exit 1; sleep 0.02; i=$((i+1)); done")
                       .arg(form().winId())) == 0;
    }

    QByteArray recordBytes()
    {
        QFile file(recordDir.filePath(QStringLiteral("RANKS.INI")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString flags() const { return m_flags.path(); }

    QTemporaryDir m_flags;
    QProcess m_script;
};

TEST_F(DesktopKeysTest, DownHeldIntoTheRecordsLeavesTheirFocusAndTheFile)
{
    ASSERT_TRUE(WriteRecordFile({"50", "Ann", "99999", "Ann"}));
    const QByteArray before = recordBytes();
    Watch watch(flags(), m_script);
    startShortGame();
    // Held until X has repeated it into the records a few times, however slowly they come.
    startScript(QStringLiteral("xdotool keydown Down; waitfor records; waitfor repeats;"
                               " xdotool keyup Down; sleep 0.3; xdotool key Return"));
    EXPECT_TRUE(finishScript());
    EXPECT_TRUE(watch.recordsSeen);
    EXPECT_GT(watch.downPressesInRecords, 3) << "Down repeated into the records";
    EXPECT_FALSE(watch.focusLeftOk);
    EXPECT_FALSE(watch.questionSeen);
    EXPECT_FALSE(watch.leftOpen) << "Enter on 确定 closes the records";
    EXPECT_EQ(recordBytes(), before);
}

TEST_F(DesktopKeysTest, EnterEveryHundredMillisecondsNeverDeletesTheRecords)
{
    // A score beats 0: the name box comes first, then the records.
    ASSERT_TRUE(WriteRecordFile({"50", "Ann", "0", "Ann"}));
    Watch watch(flags(), m_script);
    startShortGame();
    startScript(QStringLiteral("for i in $(seq 45); do xdotool key Return; sleep 0.1; done"));
    EXPECT_TRUE(finishScript());
    EXPECT_TRUE(watch.nameBoxSeen);
    EXPECT_TRUE(watch.recordsSeen);
    EXPECT_GE(watch.nameBoxMs, KeyCarryGuard::kQuietMs - 20) << "an Enter answered the name box at once";
    EXPECT_FALSE(watch.questionSeen);
    EXPECT_FALSE(watch.recordsReset);
    EXPECT_FALSE(watch.leftOpen);
    RecordTexts texts;
    ASSERT_TRUE(ReadRecordFile(texts));
    EXPECT_EQ(texts.BestLinesName, "Ann");
    EXPECT_EQ(texts.BestScoreName, "Ann") << "the proposed name, taken by Enter";
    EXPECT_NE(texts.BestScore, "0");
}

TEST_F(DesktopKeysTest, AFreshTabThenEnterOnDeleteStillAsksAndYesStillDeletes)
{
    ASSERT_TRUE(WriteRecordFile({"50", "Ann", "99999", "Ann"}));
    Watch watch(flags(), m_script);
    startShortGame();
    startScript(QStringLiteral("waitfor records; sleep 0.5; xdotool key Tab; sleep 0.1;"
                               " xdotool key Return; waitfor question; sleep 0.2;"
                               " xdotool key Return; sleep 0.3; xdotool key Escape"));
    EXPECT_TRUE(finishScript());
    EXPECT_TRUE(watch.questionSeen);
    EXPECT_TRUE(watch.recordsReset);
    EXPECT_FALSE(watch.leftOpen);
    RecordTexts texts;
    ASSERT_TRUE(ReadRecordFile(texts));
    EXPECT_EQ(texts.BestLines, "0");
    EXPECT_EQ(texts.BestScore, "0");
}

TEST_F(DesktopKeysTest, LeavingForAnotherProgramLetsHeldKeysGoAndPauses)
{
    QProcess other;
    other.start(QStringLiteral("xmessage"), {QStringLiteral("-title"), QStringLiteral("tumblo-other"),
                                             QStringLiteral("-geometry"),
                                             QStringLiteral("200x80+700+20"), QStringLiteral("other")});
    ASSERT_TRUE(other.waitForStarted());
    // The other window is mapped and has the keyboard before the play window takes it back, so
    // the window manager's late focus on a new window cannot steal the keys held below.
    ASSERT_EQ(run(QStringLiteral("id=$(xdotool search --sync --onlyvisible --name '^tumblo-other$' | head -1);"
                                 " xdotool windowactivate --sync $id")), 0);
    startGame();
    ASSERT_TRUE(takeXFocus());
    Watch watch(flags(), m_script);
    run(QStringLiteral("xdotool keydown Down keydown Left"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return game().DownHeld == 1 && game().LeftHeld == 1; }));
    startScript(QStringLiteral("id=$(xdotool search --sync --name '^tumblo-other$' | head -1);"
                               " xdotool windowactivate --sync $id; xdotool keyup Left keyup Down;"
                               " sleep 0.3"));
    EXPECT_TRUE(finishScript());
    EXPECT_TRUE(QTest::qWaitFor([this] { return game().Paused == 1; }, 3000));
    EXPECT_EQ(game().DownHeld + game().LeftHeld, 0);
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("继续"));
    EXPECT_EQ(form().Timer1->interval(), game().LevelIntervals[game().Level]);

    run(QStringLiteral("xdotool windowactivate --sync %1").arg(form().winId()));
    QTest::qWait(300);
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("继续")) << "never resumes by itself";
    other.terminate();
    other.waitForFinished(3000);
}

TEST_F(DesktopKeysTest, AWindowOfTheGameTakingTheKeyboardIsNoLeave)
{
    startGame();
    Watch watch(flags(), m_script);
    startScript(QStringLiteral("waitfor records; sleep 0.3; xdotool key Escape; sleep 0.5"));
    QTimer::singleShot(0, &form(), [this] { form().S1Click(); });
    EXPECT_TRUE(finishScript());
    EXPECT_TRUE(watch.recordsSeen);
    EXPECT_FALSE(watch.leftOpen) << "Escape closes the records";
    EXPECT_EQ(game().Paused, 0);
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("暂停"));
}

TEST_F(DesktopKeysTest, MinimisingPausesARunningGameOnly)
{
    // Through the window manager, which iconifies the window and tells the program.
    const auto minimiseAndBack = [this] {
        form().showMinimized();
        EXPECT_TRUE(QTest::qWaitFor([this] { return form().isMinimized(); }, 3000));
        form().showNormal();
        form().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form(), 3000));
    };
    startUp();
    minimiseAndBack();
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("开始")) << "waiting";
    EXPECT_EQ(game().GameOver, 1);

    form().SpeedButton1Click();
    ASSERT_EQ(form().SpeedButton1->text(), QStringLiteral("暂停"));
    minimiseAndBack();
    EXPECT_EQ(game().Paused, 1);
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("继续"));
}

class DesktopKeysRussianTest : public DesktopKeysTest {
protected:
    DesktopKeysRussianTest() { m_layout = QStringLiteral("ru"); }
};

TEST_F(DesktopKeysRussianTest, PStartsAndPausesUnderALayoutWithoutLatinLetters)
{
    startUp();
    // The P place types Cyrillic ze under this layout.
    run(QStringLiteral("xdotool key Cyrillic_ze"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return game().GameOver == 0; }, 3000));
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("暂停"));
    run(QStringLiteral("xdotool key Cyrillic_ze"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return game().Paused == 1; }, 3000));
    // Another key of the layout does nothing.
    run(QStringLiteral("xdotool key Cyrillic_ha"));
    QTest::qWait(100);
    EXPECT_EQ(form().SpeedButton1->text(), QStringLiteral("继续"));
}

} // namespace
} // namespace tumblo::test
