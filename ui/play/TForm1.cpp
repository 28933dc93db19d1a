// SPDX-License-Identifier: GPL-3.0-or-later
// The play window's controls, its creation handler and the start-up tick that builds the cells.
#include "TForm1.h"

#include "ActiveWindow.h"
#include "AppWindows.h"
#include "CellBoard.h"
#include "CursorBlinkRest.h"
#include "Fonts.h"
#include "ModalToFront.h"
#include "PlayColours.h"
#include "PlayInput.h"
#include "Random.h"
#include "ScreenCentre.h"
#include "Shapes.h"
#include "SizeInAnyState.h"
#include "TAboutBox.h"
#include "X11Calls.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace tumblo {
namespace {

// The outer size the window was laid out for; the centring formula keeps using it.
constexpr int kDesignOuterWidth = 300;
constexpr int kDesignOuterHeight = 426;

void setTextColour(QWidget *widget, QPalette::ColorRole role, QRgb colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, QColor(colour));
    widget->setPalette(palette);
}

QLabel *makeLabel(QWidget *parent, const QString &text, QRgb colour)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(uiFont(Face::System, 13));
    label->setFocusPolicy(Qt::NoFocus);
    setTextColour(label, QPalette::WindowText, colour);
    return label;
}

} // namespace

TForm1::TForm1(AppWindows &windows, RandomSource *random)
    : m_random(random), m_windows(windows)
{
    PlayInput::Target target;
    target.press = [this](std::uint16_t key) { FormOnKeyDown(key); };
    target.release = [this](std::uint16_t key) { FormOnKeyUp(key); };
    target.running = [this] { return GameRunning(); };
    target.left = [this] { FormLeave(); };
    target.unplugged = [this](const std::vector<std::uint16_t> &keys) {
        LetGo(keys, LetGoWay::AndPause);
    };
    target.letGo = [this](const std::vector<std::uint16_t> &keys) {
        LetGo(keys, LetGoWay::AsReleased);
    };
    m_input = new PlayInput(*this, std::move(target));
    new ModalToFront(this);
    // A text field left open (the name box at the end of a game) stops blinking after a while.
    new CursorBlinkRest(this);
    // Maximised or fullscreen by the desktop, every window keeps its cells and layout.
    new SizeInAnyState(this);
    BuildControls();
    BuildMenu();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::BuildControls()
{
    setWindowTitle(QStringLiteral("Tumblo  Orvik版"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFont(uiFont(Face::System, 13));
    // Nothing on the window takes the focus, so the window itself gets every key.
    setFocusPolicy(Qt::StrongFocus);

    auto *client = new QWidget(this);
    client->setFixedSize(kClientWidth, kClientHeight);
    client->setFocusPolicy(Qt::NoFocus);
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Timer1 = new ChangeTimer(1000, false, this);
    Timer2 = new ChangeTimer(1000, false, this);
    Timer3 = new ChangeTimer(10, true, this);
    // Timer4 waits for the first banner.
    Timer4 = new ChangeTimer(100, false, this);
    m_bannerPhase.start();
    connect(Timer1, &ChangeTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Timer2, &ChangeTimer::timeout, this, &TForm1::Timer2Timer);
    connect(Timer3, &ChangeTimer::timeout, this, &TForm1::Timer3Timer);
    connect(Timer4, &ChangeTimer::timeout, this, &TForm1::Timer4Timer);

    // The canvas under every other control paints the frame, the well and its cells.
    auto *canvas = new CellBoard(client);
    canvas->setGeometry(0, 0, kClientWidth, kClientHeight);
    Bevel1 = canvas->frame();
    Shape1 = canvas->wellBackground();
    Shape1->setBrushColour(QColor(kClGray));
    Label11 = makeLabel(client, QString::fromUtf8(kSetSeven), kClBlue);
    Label11->resize(65, 17);
    Label1 = makeLabel(client, QStringLiteral(" 分数"), kClFuchsia);
    Label4 = makeLabel(client, QStringLiteral("0"), kClBlue);
    Label2 = makeLabel(client, QStringLiteral("层数"), kClFuchsia);
    Label5 = makeLabel(client, QStringLiteral("0"), kClBlue);
    Label3 = makeLabel(client, QStringLiteral("等级"), kClFuchsia);
    Label6 = makeLabel(client, QStringLiteral("1"), kClBlue);
    Label7 = makeLabel(client, QStringLiteral("P键:暂停继续"), kClNavy);
    Label8 = makeLabel(client, QStringLiteral("方向键:  移动"), kClNavy);
    Label9 = makeLabel(client, QStringLiteral("Enter键:  转向"), kClNavy);
    Label10 = makeLabel(client, QStringLiteral("Ctrl键:     转向"), kClNavy);

    SpeedButton1 = new QPushButton(QStringLiteral("开始"), client);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setAutoDefault(false);
    SpeedButton1->setFont(uiFont(Face::System, 32));
    setTextColour(SpeedButton1, QPalette::ButtonText, kClGreen);
    connect(SpeedButton1, &QPushButton::clicked, this, &TForm1::SpeedButton1Click);
    SetUpAccess(*canvas);
}

void TForm1::FormCreate()
{
    game.InitStartupState();
    if (!m_random) {
        m_ownRandom = std::make_unique<ClockSeededRandom>();
        m_random = m_ownRandom.get();
    }
    game.Attach(this, m_random);

    Timer1->setEnabled(false);
    Timer2->setEnabled(game.RepeatOn != 0);
    Timer3->setEnabled(true);
    Timer2->setInterval(2 * game.SoftDropInterval);
    game.FirstGame = 1;

    hide();
    CentreOnScreen(*this, QSize(kDesignOuterWidth, kDesignOuterHeight));
    LayOutControls();
    game.FillCatalogue();

    show();
    Bevel1->show();
    Shape1->show();
    SpeedButton1->show();
    for (QLabel *label : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9,
                          Label10, Label11})
        label->show();
}

void TForm1::LayOutControls()
{
    for (QLabel *label : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9,
                          Label10, Label11})
        label->hide();
    Label1->setGeometry(220, 120, 40, 20);
    Label4->setGeometry(200, 140, 80, 20);
    Label2->setGeometry(220, 160, 40, 20);
    Label5->setGeometry(200, 180, 80, 20);
    Label3->setGeometry(220, 200, 40, 20);
    Label6->setGeometry(200, 220, 80, 20);
    Label7->setGeometry(190, 300, 100, 20);
    Label8->setGeometry(190, 320, 100, 20);
    Label9->setGeometry(190, 340, 100, 20);
    Label10->setGeometry(190, 360, 100, 20);
    Label11->move(210, 5);

    Bevel1->hide();
    Bevel1->setGeometry(3, 3, 185, 380);
    Shape1->hide();
    Shape1->setGeometry(5, 5, 181, 376);
    SpeedButton1->hide();
    SpeedButton1->setGeometry(205, 250, 75, 38);
}

void TForm1::TakeKeyboardBack()
{
    // Without a window manager that hands it back, the keyboard would stay with a closed window,
    // or with none.
    if (isVisible() && m_input->mayAct()) {
        activateWindow();
        // Qt follows the window manager's word on which window is active; a manager that shows
        // another one as active would leave the play window's menu keys dead.
        if (windowHandle() && TakeUnclaimedKeyboard(*windowHandle()) && QApplication::activeWindow() != this)
            SetActiveWindow(this);
    }
    m_input->windowClosed();
}

void TForm1::Timer3Timer()
{
    Timer3->setEnabled(false);
    if (startupDone())
        return;
    // The canvas's 300 well cells, 25 preview cells and banner come into use: all hidden and
    // yellow, the banner reading "1".
    Cells = centralWidget()->findChild<CellBoard *>(QString(), Qt::FindDirectChildrenOnly);
    m_windows.AboutBox->hide();
    // The splash had the keyboard; the play window takes it back.
    TakeKeyboardBack();
    game.NewGame();
    m_input->startPads();
}

} // namespace tumblo
