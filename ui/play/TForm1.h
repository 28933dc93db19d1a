// SPDX-License-Identifier: GPL-3.0-or-later
// The play window: the well, the preview, the counters, the Start button, the menu and the timers.
#pragma once

#include "ChangeTimer.h"
#include "Game.h"
#include "KeyCodes.h"
#include "WindowOps.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QColorDialog;
class QLabel;
class QMenu;
class QPushButton;

namespace tumblo {

class Announcer;
class AppWindows;
class BevelFrame;
class CellBoard;
class RandomSource;
class ShapeRect;
class Gamepads;
class PlayInput;

class TForm1 : public QMainWindow, public WindowOps {
    Q_OBJECT
public:
    // Width and height of the client area below the menu bar: every control in view with a margin.
    static constexpr int kClientWidth = 294;
    static constexpr int kClientHeight = 386;
    // BannerTicks when no level banner is up.
    static constexpr Byte kBannerIdle = 100;

    // windows: the program's window set, which owns the play window and the windows it opens.
    // random replaces the clock-seeded source (tests); the window does not own it.
    explicit TForm1(AppWindows &windows, RandomSource *random = nullptr);
    ~TForm1() override;

    const AppWindows &windows() const { return m_windows; }
    // Whether Timer3 has built the cells and prepared the first game.
    bool startupDone() const { return Cells != nullptr; }

    // Start-up and layout.
    void FormCreate();
    void Timer3Timer();

    // Display and banner.
    void ShowBoard() override;
    void ShowNextPiece() override;
    void ShowCounters() override;
    void ShowFirstPiece() override;
    void HideWellRow(int row) override;
    void StartLevelBanner() override;
    void NamePieceSet(std::string_view name) override;
    void Timer4Timer();

    // Play control.
    void MarkPlayRunning() override;
    void SetFallInterval(std::uint16_t ms) override;
    void StartFallTimer() override;
    void EndGame() override;
    void Timer1Timer();
    void Timer2Timer();
    void FormOnKeyDown(std::uint16_t &Key);
    void FormOnKeyUp(std::uint16_t &Key);
    void SpeedButton1Click();
    void StartOrPause();
    void PauseOrResume();
    void FormClose();

    // Menu.
    void N1Click();
    void S1Click();
    void T1Click();
    void B1Click();
    void C2Click();
    void A2Click();
    void X1Click();
    void C1Click();
    void A1Click();

    // Hidden mode.
    void FormKeyPress(QChar Key);

    // Every held key is let go of through FormOnKeyUp, then a running game pauses. Does nothing
    // while one of the program's own windows is open.
    void FormLeave();

    // The game's held flag of a key group (never None), P's included.
    static Byte &HeldFlag(Game &game, KeyGroup group);

    // The keyboard and the pads as the window hears them.
    PlayInput &input() { return *m_input; }
    // The news last given to screen readers.
    const Announcer &announcer() const { return *m_announcer; }

    Game game;

    // The design's names, kept so a behaviour can be found by searching for its name.
    ChangeTimer *Timer1 = nullptr; // the fall timer: one row per tick
    ChangeTimer *Timer2 = nullptr; // the repeat of a held Left or Right
    ChangeTimer *Timer3 = nullptr; // the start-up tick, once
    ChangeTimer *Timer4 = nullptr; // the level banner's tick

    BevelFrame *Bevel1 = nullptr; // the well's frame
    ShapeRect *Shape1 = nullptr; // the well's background
    QLabel *Label1 = nullptr; // "分数", over Label4, the score
    QLabel *Label2 = nullptr; // "层数", over Label5, the lines
    QLabel *Label3 = nullptr; // "等级", over Label6, the level
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr; // Label7 to Label10: the keys
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label11 = nullptr; // the piece set's name, or "游戏结束"
    QPushButton *SpeedButton1 = nullptr; // the Start button: "开始", "暂停", "继续"
    // The well's and the preview's cells and the level banner; built by Timer3Timer, and
    // until then the one sign that start-up is still under way.
    CellBoard *Cells = nullptr;
    // The one colour chooser of both colour commands; built the first time one of them runs.
    QColorDialog *ColorDialog1 = nullptr;

    QMenu *G1 = nullptr; // the game menu
    QAction *N1 = nullptr; // new game
    QAction *S1 = nullptr; // the records
    QAction *T1 = nullptr; // start settings
    QAction *B1 = nullptr; // piece set
    QAction *C2 = nullptr; // block colour
    QAction *A2 = nullptr; // background colour
    QAction *X1 = nullptr; // exit
    QMenu *H1 = nullptr; // the help menu
    QAction *C1 = nullptr; // help contents
    QAction *A1 = nullptr; // about

    // The piece set dialog's check boxes, as the piece set exchange reaches them.
    Array1<QCheckBox *, kTypeCount> PieceSetBoxes;

signals:
    // The play window has closed: the program ends.
    void closed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Happening { Start, Pause, Continue, LevelRise, End };
    // Waiting: no game played since start-up; Over: the last one has ended.
    enum class PlayState { Waiting, Running, Paused, Over };

    void BuildControls();
    void BuildMenu();
    void LayOutControls();
    void SetUpAccess(CellBoard &canvas);
    void SetButton(const QString &caption, const QColor &colour);
    // From the game's state; the Start button's caption and the play area's description follow it.
    PlayState State() const;
    bool GameRunning() const { return State() == PlayState::Running; }
    void ApplyBlockColour(const QColor &colour);
    QColorDialog *colourDialog();
    // After a window of its own has closed, the play window has the keyboard again, and a key
    // release held back while it was open is judged.
    void TakeKeyboardBack();
    // A framed command: both play timers stopped while its window is open, and no key taken
    // until the frame has put them back.
    void RunFramed(Array1<Byte, 2> &saved, const std::function<void()> &openWindow);
    enum class LetGoWay {
        // As their releases would, but P's flag goes without starting, pausing or continuing a game.
        AsReleased,
        // AsReleased, then a running game pauses: play does not go on unseen, and never resumes
        // by itself.
        AndPause,
        // The game has ended: the five flags go without their commands; P's stays.
        AtTheEnd,
    };
    // The one way held keys are let go of where their releases were not heard (leaving, an
    // unplug, a window's closing, a game's end): nobody holds them any more, and their flags go.
    void LetGo(const std::vector<std::uint16_t> &keys, LetGoWay way);
    // Inside a modal frame, once its window has closed: a pad unplugged meanwhile is taken now,
    // and the frame puts the timers back as that leaves them.
    void TakeUnplugAway(Array1<Byte, 2> &saved);
    QString DescribePlayArea() const;
    void Announce(Happening happening);

    std::unique_ptr<RandomSource> m_ownRandom;
    RandomSource *m_random = nullptr;
    AppWindows &m_windows;
    // Started with the window, as a Timer4 running for the program's whole life would be: the
    // banner's ticks fall where that timer's would.
    QElapsedTimer m_bannerPhase;
    PlayInput *m_input = nullptr;
    Announcer *m_announcer = nullptr;
    // A game has ended since the last one started.
    bool m_ended = false;
    // The piece set the game is played with, as Label11 shows it until the game ends.
    QString m_pieceSetName;
};

} // namespace tumblo
