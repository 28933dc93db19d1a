// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the window icon at each size and the about window's title picture; run as: make-assets <assets folder>.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The sixteen colours of the title picture.
const QList<QRgb> kPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// "Tumblo" in a 5 by 7 block alphabet.
const std::vector<std::vector<const char *>> kLetters = {
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},
    {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"},
    {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"},
    {"#....", "#....", "####.", "#...#", "#...#", "#...#", "####."},
    {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."},
    {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."},
};

void block(QPainter &p, int x, int y, int size, QRgb fill)
{
    p.fillRect(x, y, size, size, QColor(kPalette[0]));
    p.fillRect(x + 1, y + 1, size - 2, size - 2, QColor(fill));
    // A light top-left edge gives the block some depth.
    p.fillRect(x + 1, y + 1, size - 2, 1, QColor(kPalette[15]));
    p.fillRect(x + 1, y + 1, 1, size - 2, QColor(kPalette[15]));
}

// A piece written as rows of '#' at a cell size, its top-left corner at (x, y).
void piece(QPainter &p, int x, int y, int cell, QRgb fill, std::initializer_list<const char *> rows)
{
    int r = 0;
    for (const char *row : rows) {
        for (int c = 0; row[c]; ++c)
            if (row[c] == '#')
                block(p, x + c * cell, y + r * cell, cell, fill);
        ++r;
    }
}

QImage titlePicture()
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(kPalette[4]);
    QPainter p(&image);
    // The name in blocks, with a shadow; all of it inside the part the about window shows.
    const int cell = 4;
    for (int pass = 0; pass < 2; ++pass) {
        const int dx = pass == 0 ? 1 : 0;
        const QRgb colour = pass == 0 ? kPalette[0] : kPalette[11];
        int x = 9;
        for (const auto &letter : kLetters) {
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 5; ++c)
                    if (letter[r][c] == '#')
                        p.fillRect(x + c * cell + dx, 12 + r * cell + dx, cell - 1, cell - 1,
                                   QColor(colour));
            x += 6 * cell;
        }
    }
    // A few pieces on their way down, and a settled stack with one row nearly full.
    piece(p, 22, 50, 8, kPalette[9], {".#.", "###"});
    piece(p, 70, 46, 8, kPalette[14], {"####"});
    piece(p, 112, 56, 8, kPalette[10], {"#.", "#.", "##"});
    const int bottom = 96;
    piece(p, 8, bottom, 8, kPalette[13], {"##...##", "#####.##"});
    piece(p, 72, bottom, 8, kPalette[11], {"##", "##"});
    piece(p, 88, bottom + 8, 8, kPalette[12], {"#######"});
    p.end();
    return image.convertToFormat(QImage::Format_Indexed8, kPalette, Qt::ThresholdDither);
}

// The icon's pieces on a 4 by 4 grid of cells: a T, a bar of two standing beside it, a row of four.
struct IconPiece
{
    int column, row;
    QRgb fill;
    std::initializer_list<const char *> rows;
};
const IconPiece kIconPieces[] = {
    {0, 0, kPalette[9], {".#.", "###"}},
    {3, 1, kPalette[14], {"#", "#"}},
    {0, 3, kPalette[11], {"####"}},
};

// Drawn for each size on whole pixels, so that every size is sharp rather than a scaled copy.
QImage windowIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal margin = size / 32.0;
    QPainterPath frame;
    frame.addRoundedRect(QRectF(margin, margin, size - 2 * margin, size - 2 * margin),
                         size * 10 / 64.0, size * 10 / 64.0);
    p.fillPath(frame, QColor(kPalette[4]));
    p.setRenderHint(QPainter::Antialiasing, false);

    const int cell = (size - 2 * (size / 8)) / 4;
    const int origin = (size - 4 * cell) / 2;
    for (const IconPiece &ip : kIconPieces) {
        int r = 0;
        for (const char *row : ip.rows) {
            for (int c = 0; row[c]; ++c) {
                if (row[c] != '#')
                    continue;
                const int x = origin + (ip.column + c) * cell;
                const int y = origin + (ip.row + r) * cell;
                if (cell < 6) {
                    // Too small for an outline and an edge: plain blocks a pixel apart.
                    p.fillRect(x, y, cell - 1, cell - 1, QColor(ip.fill));
                    continue;
                }
                const int line = std::max(1, cell / 12);
                p.fillRect(x, y, cell, cell, QColor(kPalette[0]));
                p.fillRect(x + line, y + line, cell - 2 * line, cell - 2 * line, QColor(ip.fill));
                p.fillRect(x + line, y + line, cell - 2 * line, line, QColor(kPalette[15]));
                p.fillRect(x + line, y + line, line, cell - 2 * line, QColor(kPalette[15]));
            }
            ++r;
        }
    }
    return image;
}

bool save(const QImage &image, const QString &path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "make-assets: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: make-assets <assets folder>\n", stderr);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = save(titlePicture(), out.filePath(QStringLiteral("title.png")));
    // The window and the desktop's icon theme pick the size they need from these.
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("icons/hicolor/%1x%1/apps").arg(size);
        ok = ok && out.mkpath(dir)
             && save(windowIcon(size), out.filePath(dir + QStringLiteral("/tumblo.png")));
    }
    return ok ? 0 : 1;
}
