// The start-up and memory baseline: a bare main window with the game's menu, shown as the game shows its own.
#include <QApplication>
#include <QMainWindow>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>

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
    return app.exec();
}
