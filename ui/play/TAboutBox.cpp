// SPDX-License-Identifier: GPL-3.0-or-later
// The about window's layout and its pictures.
#include "TAboutBox.h"

#include "Fonts.h"
#include "GlyphButton.h"
#include "Glyphs.h"
#include "ScreenCentre.h"
#include "Shapes.h"

#include <QFile>
#include <QIcon>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <QtMath>

#include <algorithm>
#include <vector>

namespace tumblo {
namespace {

// The sizes a window manager shows a window's icon at, each drawn as its own picture.
constexpr int kWindowIconSizes[] = {16, 32, 48, 64};

// An icon whose pictures are files of known sizes, each read the first time it is asked for:
// a program without a window manager, or on a platform that never asks, reads none of them.
class IconFiles final : public QIconEngine {
public:
    void add(int side, const QString &path) { m_files.push_back({QSize(side, side), path, {}}); }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const File *file = fitting(size);
        return file ? file->size.boundedTo(size) : QSize();
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        File *file = fitting(size);
        if (!file)
            return QPixmap();
        if (file->picture.isNull())
            file->picture = QPixmap(file->path);
        // Never larger than asked, as Qt's own icons; only a size that has no file is scaled.
        if (file->size.width() > size.width() || file->size.height() > size.height())
            return file->picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return file->picture;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const File &file : m_files)
            sizes << file.size;
        return sizes;
    }
    bool isNull() override { return m_files.empty(); }
    QString key() const override { return QStringLiteral("IconFiles"); }
    QIconEngine *clone() const override { return new IconFiles(*this); }

private:
    struct File {
        QSize size;
        QString path;
        QPixmap picture;
    };

    // The smallest picture at least as large as size, else the largest (files in ascending size).
    File *fitting(const QSize &size)
    {
        if (m_files.empty())
            return nullptr;
        const auto it = std::find_if(m_files.begin(), m_files.end(), [&](const File &file) {
            return file.size.width() >= size.width() && file.size.height() >= size.height();
        });
        return it != m_files.end() ? &*it : &m_files.back();
    }

    std::vector<File> m_files;
};

// Draws its picture at its own size from the top-left corner. A whole scale factor enlarges it
// without smoothing, so its pixels keep their hard edges.
class TitleLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const qreal scale = devicePixelRatioF();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, scale != qFloor(scale));
        painter.drawPixmap(0, 0, pixmap());
    }
};

} // namespace

QPixmap TitlePicture() { return QPixmap(QStringLiteral(":/tumblo/title.png")); }

QIcon ProgramWindowIcon()
{
    auto *engine = new IconFiles;
    for (int side : kWindowIconSizes) {
        const QString path = QStringLiteral(":/tumblo/icons/%1.png").arg(side);
        if (QFile::exists(path))
            engine->add(side, path);
    }
    return QIcon(engine);
}

TAboutBox::TAboutBox(QWidget *parent) : FramedDialog(QStringLiteral("关于游戏"), QSize(298, 213), parent)
{
    setFont(uiFont(Face::System, 13));

    Panel1 = new BevelPanel(this);
    Panel1->setGeometry(8, 8, 281, 161);

    // The picture at its own size from its top-left corner: the box cuts off its right and bottom edges.
    ProgramIcon = new TitleLabel(Panel1);
    ProgramIcon->setGeometry(56, 24, 153, 113);
    ProgramIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ProgramIcon->setPixmap(TitlePicture());
    ProgramIcon->setAccessibleName(QStringLiteral("Tumblo 标题图"));
    ProgramIcon->setAccessibleDescription(
        QStringLiteral("黑底上点阵写成的 Tumblo 字样, 下面是几块彩色方块"));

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
    setOpeningFocus(OKButton);

    // The splash: up from the moment the window exists.
    show();
    m_splashWindow = true;
    OKButton->setFocus();
}

void TAboutBox::setVisible(bool visible)
{
    // The first opening after the splash gets a native window of its own. The splash is hidden
    // again within moments of its map, and a window manager still framing it then (mutter on X
    // frames windows in a client of its own) can leave that window unmapped for good when it is
    // mapped again: a modal window nobody sees, holding every key and click.
    if (visible && m_splashWindow && !isVisible()) {
        m_splashWindow = false;
        destroy();
    }
    FramedDialog::setVisible(visible);
}

void TAboutBox::showEvent(QShowEvent *event)
{
    // Unlike the dialogs, it comes back centred and on its button from minimised too.
    if (event->spontaneous()) {
        CentreOnScreen(*this);
        OKButton->setFocus();
    }
    FramedDialog::showEvent(event);
}

} // namespace tumblo
