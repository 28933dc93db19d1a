// The about window's layout and its pictures.
#include "TAboutBox.h"

#include "Fonts.h"
#include "GlyphButton.h"
#include "Glyphs.h"
#include "Shapes.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QScreen>

namespace tumblo {

QPixmap TitlePicture() { return QPixmap(QStringLiteral(":/tumblo/title.png")); }

QIcon ProgramWindowIcon() { return QIcon(QStringLiteral(":/tumblo/tumblo.png")); }

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于游戏"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(298, 213);
    setFont(uiFont(Face::System, 13));

    Panel1 = new BevelPanel(this);
    Panel1->setGeometry(8, 8, 281, 161);

    // The picture at its own size from its top-left corner: the box cuts off its right and bottom edges.
    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setGeometry(56, 24, 153, 113);
    ProgramIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ProgramIcon->setPixmap(TitlePicture());

    auto *ok = new GlyphButton(QStringLiteral("确定"), OkGlyph(), this);
    ok->setGlyphMargin(2);
    OKButton = ok;
    OKButton->setGeometry(111, 178, 77, 27);
    OKButton->setFont(uiFont(Face::System, 11, Weight::Bold));
    QPalette palette = OKButton->palette();
    palette.setColor(QPalette::ButtonText, Qt::black);
    OKButton->setPalette(palette);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    setTabOrder(Panel1, OKButton);

    // The splash: up from the moment the window exists.
    show();
    OKButton->setFocus();
}

void TAboutBox::showEvent(QShowEvent *event)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
    OKButton->setFocus();
    QDialog::showEvent(event);
}

} // namespace tumblo
