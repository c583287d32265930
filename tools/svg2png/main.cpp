// SPDX-License-Identifier: GPL-3.0-or-later
// Renders an SVG source to a PNG of the given size; used by tools/images/render.sh
// to regenerate the compiled-in bitmaps.
#include <QGuiApplication>
#include <QSvgRenderer>
#include <QImage>
#include <QPainter>
#include <cstdio>
// usage: svg2png in.svg out.png width height
int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    if (argc < 5) { std::fprintf(stderr, "usage: svg2png in.svg out.png w h\n"); return 2; }
    QSvgRenderer r(QString::fromLocal8Bit(argv[1]));
    if (!r.isValid()) { std::fprintf(stderr, "invalid svg\n"); return 1; }
    QImage img(atoi(argv[3]), atoi(argv[4]), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img); p.setRenderHint(QPainter::Antialiasing); r.render(&p); p.end();
    return img.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
