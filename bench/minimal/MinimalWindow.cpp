// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up, memory and wake-up baseline: a bare main window with the game's menu, shown as the game shows its own.
#include "ProcessSwitches.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void addItems(QMenu *menu, const QStringList &captions)
{
    for (const QString &caption : captions) {
        if (caption.isEmpty())
            menu->addSeparator();
        else
            menu->addAction(caption);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TumbloOrvik版"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tumblo  Orvik版"));
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint);
    // The game's client area, fixed, under the menu bar.
    auto *client = new QWidget(&window);
    client->setFixedSize(294, 386);
    window.setCentralWidget(client);
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    addItems(window.menuBar()->addMenu(QStringLiteral("游戏(&G)")),
             {QStringLiteral("重新游戏(&N)"), QStringLiteral("最高纪录(&S)..."), QString(),
              QStringLiteral("开局设定(&T)..."), QStringLiteral("方块类型(&B)..."),
              QStringLiteral("方块颜色(&C)..."), QStringLiteral("背景颜色(&A)..."), QString(),
              QStringLiteral("退出游戏(&X)")});
    addItems(window.menuBar()->addMenu(QStringLiteral("帮助(&H)")),
             {QStringLiteral("帮助内容(&C)..."), QString(), QStringLiteral("关于游戏(&A)...")});

    // Centred on the screen by the outer size the game was laid out for.
    const QRect screen = window.screen()->geometry();
    window.move((screen.width() - 300) / 2, (screen.height() - 426) / 2);
    window.show();

    // --wakeups SECONDS: the wake-ups of the idle window over that time, a second after showing.
    if (argc > 2 && std::strcmp(argv[1], "--wakeups") == 0) {
        const int seconds = std::atoi(argv[2]);
        long long switches0 = 0;
        QElapsedTimer clock;
        QTimer::singleShot(1000, [&] {
            switches0 = tumblo::bench::ProcessSwitches();
            clock.start();
            QTimer::singleShot(seconds * 1000, [&] {
                const long long switches = tumblo::bench::ProcessSwitches() - switches0;
                std::printf("wake.minimal.per_20s=%.0f\n",
                            double(switches) * 20000.0 / double(clock.elapsed()));
                QCoreApplication::quit();
            });
        });
    }
    return app.exec();
}
