// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>
#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>

// The compiled-in images: each one the program names must be there, at the
// pixel size its users draw it at, and must show something.
namespace {

// Holds the images compiled into the program to one table, kImages, from which most of the tests
// draw their rows. The table is compared with the resource tree in both directions, and each entry
// is loaded, measured and, where it names a source, compared with a fresh rendering of that SVG.
// Images reach the pixel helpers through loadImage and renderSvg, which both give premultiplied
// 32-bit pixels, so pixels can be compared directly. Only the test for control states keeps its
// own lists of paths.
struct ImageEntry {
    const char *path;   // resource path
    int width;
    int height;
    const char *source; // SVG it is rendered from, relative to the source tree; null if none
};

// String literals that the compiler joins with the one after them: THEME "home/Header/max.svg"
// becomes ":/res/darkgreen/png/home/Header/max.svg". THEME_SRC is the same folder in the source
// tree, without the ":/" of a resource.
#define THEME ":/res/darkgreen/png/"
#define THEME_SRC "res/darkgreen/png/"

// Each file under :/res needs exactly one path here, or compiledInImagesAreExactlyTheListedOnes
// fails. The size of an SVG is its default size, and that of the icon is its largest picture. A
// null source leaves the entry out of pngMatchesItsSource. The close sprite is 64 by 16 because it
// holds four frames of 16 by 16 side by side.
const ImageEntry kImages[] = {
    {":/res/installTool.ico", 256, 256, nullptr},

    {THEME "common/CustomDialog/success.png", 72, 72, THEME_SRC "common/CustomDialog/success.svg"},
    {THEME "common/CustomDialog/success.svg", 72, 72, nullptr},
    {THEME "common/CustomDialog/failed.png", 72, 72, THEME_SRC "common/CustomDialog/failed.svg"},
    {THEME "common/CustomDialog/failed.svg", 72, 72, nullptr},
    {THEME "common/CustomDialog/info.png", 72, 72, THEME_SRC "common/CustomDialog/info.svg"},
    {THEME "common/CustomDialog/info.svg", 72, 72, nullptr},

    {THEME "home/Header/close.png", 64, 16, "tools/images/closeSprite.svg"},
    {THEME "home/Header/close.svg", 20, 20, nullptr},
    {THEME "home/Header/mini.svg", 20, 20, nullptr},
    {THEME "home/Header/max.svg", 20, 20, nullptr},
    {THEME "home/Header/restore.svg", 20, 20, nullptr},
    {THEME "home/Header/help.svg", 20, 20, nullptr},

    {THEME "playback/TimeUp.png", 16, 16, THEME_SRC "playback/TimeUp.svg"},
    {THEME "playback/TimeUp.svg", 16, 16, nullptr},
    {THEME "playback/TimeDown.png", 16, 16, THEME_SRC "playback/TimeDown.svg"},
    {THEME "playback/TimeDown.svg", 16, 16, nullptr},
    {THEME "playback/Checkbox_unselected.png", 16, 16, THEME_SRC "playback/Checkbox_unselected.svg"},
    {THEME "playback/Checkbox_unselected.svg", 16, 16, nullptr},
    {THEME "playback/Checkbox_selected.png", 16, 16, THEME_SRC "playback/Checkbox_selected.svg"},
    {THEME "playback/Checkbox_selected.svg", 16, 16, nullptr},
    {THEME "playback/Checkbox_partialselected.png", 16, 16, THEME_SRC "playback/Checkbox_partialselected.svg"},
    {THEME "playback/Checkbox_partialselected.svg", 16, 16, nullptr},
    {THEME "playback/Checkbox_unselected_disabled.png", 16, 16, THEME_SRC "playback/Checkbox_unselected_disabled.svg"},
    {THEME "playback/Checkbox_unselected_disabled.svg", 16, 16, nullptr},
    {THEME "playback/Checkbox_selected_disabled.png", 16, 16, THEME_SRC "playback/Checkbox_selected_disabled.svg"},
    {THEME "playback/Checkbox_selected_disabled.svg", 16, 16, nullptr},
    {THEME "playback/Checkbox_partialselected_disabled.png", 16, 16, THEME_SRC "playback/Checkbox_partialselected_disabled.svg"},
    {THEME "playback/Checkbox_partialselected_disabled.svg", 16, 16, nullptr},

    {THEME "Equipmentmanagement/Scrollbar_down.png", 18, 18, THEME_SRC "Equipmentmanagement/Scrollbar_down.svg"},
    {THEME "Equipmentmanagement/Scrollbar_down.svg", 18, 18, nullptr},
    {THEME "faceID/updateGroup.png", 20, 20, THEME_SRC "faceID/updateGroup.svg"},
    {THEME "faceID/updateGroup.svg", 20, 20, nullptr},

    {":/res/painter/ipc.png", 120, 180, "tools/images/painter/ipc.svg"},
    {":/res/painter/people.png", 22, 52, "tools/images/painter/people.svg"},
    {":/res/painter/car.png", 120, 84, "tools/images/painter/car.svg"},
    {":/res/painter/pitch.png", 70, 50, "tools/images/painter/pitch.svg"},
    {":/res/painter/level.png", 50, 50, "tools/images/painter/level.svg"},

    {":/res/graphicsScene/image.png", 30, 30, "tools/images/graphicsScene/image.svg"},
    {":/res/graphicsScene/ipc.png", 30, 30, "tools/images/graphicsScene/ipc.svg"},
    {":/res/graphicsScene/car.png", 30, 30, "tools/images/graphicsScene/car.svg"},
    {":/res/graphicsScene/persion.png", 30, 30, "tools/images/graphicsScene/persion.svg"},
    {":/res/graphicsScene/line.png", 30, 30, "tools/images/graphicsScene/line.svg"},
    {":/res/graphicsScene/polygon.png", 30, 30, "tools/images/graphicsScene/polygon.svg"},
    {":/res/graphicsScene/polyline.png", 30, 30, "tools/images/graphicsScene/polyline.svg"},
    {":/res/graphicsScene/scale.png", 30, 30, "tools/images/graphicsScene/scale.svg"},
    {":/res/graphicsScene/fit.svg", 36, 36, nullptr},
    {":/res/graphicsScene/densityLevels.svg", 36, 36, nullptr},
    {":/res/graphicsScene/ipcItemIcon.png", 30, 30, "tools/images/graphicsScene/ipcItemIcon.svg"},
    {":/res/graphicsScene/visibleItemIcon.svg", 30, 30, nullptr},
    {":/res/graphicsScene/thermalListIcon.svg", 30, 30, nullptr},
    {":/res/graphicsScene/rotation.png", 30, 30, "tools/images/graphicsScene/rotation.svg"},
    {":/res/graphicsScene/ipcIcon.png", 30, 30, "tools/images/graphicsScene/ipcIcon.svg"},
    {":/res/graphicsScene/bodyIcon.png", 30, 30, "tools/images/graphicsScene/bodyIcon.svg"},
    {":/res/graphicsScene/carIcon.png", 30, 30, "tools/images/graphicsScene/carIcon.svg"},

    {":/res/list.png", 35, 35, "tools/images/list.svg"},
    {":/res/hide.png", 24, 24, "tools/images/hide.svg"},
    {":/res/show.png", 24, 24, "tools/images/show.svg"},
    {":/res/delete.png", 30, 30, "tools/images/delete.svg"},
    {":/res/delete.svg", 30, 30, nullptr},
};

// Draws the SVG over the whole of the given size, or at its default size when none is given. A
// file that is missing or can't be parsed gives a null image, which the callers check for.
QImage renderSvg(const QString &path, QSize size = QSize())
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return QImage();
    // A default-made QSize is invalid, which marks that the caller gave no size.
    if (!size.isValid())
        size = renderer.defaultSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill, places the SVG leaves bare would
    // differ from run to run.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

// SVGs are rendered at their own size; for a file with several pictures
// (the program icon) the largest one counts.
QImage loadImage(const QString &path)
{
    // Starts as a null image of area 0, so the first readable picture replaces it, while a failed
    // read, also of area 0, never does. Of two pictures with equal area the earlier one stays.
    QImage best;
    if (path.endsWith(QLatin1String(".svg"))) {
        best = renderSvg(path);
    } else {
        QImageReader reader(path);
        // The reader starts at the first picture, so it reads before it jumps. A plain PNG has no
        // next image and ends after one pass. With a 16 by 16 picture followed by a 256 by 256
        // one, the second wins, 65536 pixels against 256.
        do {
            const QImage image = reader.read();
            if (image.width() * image.height() > best.width() * best.height())
                best = image;
        } while (reader.jumpToNextImage());
    }
    // Premultiplied, so every fully transparent pixel compares equal.
    return best.isNull() ? best : best.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Counts different pixel values, alpha included. A shape of one colour on a transparent ground
// gives at least 2, a flat square gives 1.
int distinctPixels(const QImage &image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); ++y) {
        // Reading a row as QRgb values is valid only for 32-bit formats, which loadImage ensures;
        // an image from elsewhere must be converted first.
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            seen.insert(row[x]);
    }
    return seen.size();
}

// Counts every pixel that isn't fully transparent, so faint edge pixels count as much as solid
// ones.
int visiblePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

// Gives the largest gap in any one channel of any pixel, not a sum or a mean, so a single wrong
// pixel is enough to show. Pixels (10, 20, 30) and (12, 20, 25) of equal alpha give 5; equal
// images give 0. The loops follow the size of a, so b must be at least as large.
int largestChannelDifference(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = qMax(worst, qMax(qMax(qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q))),
                                     qMax(qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q)))));
        }
    }
    return worst;
}

} // namespace

// QtTest calls each _data function first and then its test once per row. The tests only read the
// table and the files and leave nothing behind, so their order doesn't matter.
class tst_resources : public QObject
{
    Q_OBJECT

private slots:
    void imageLoadsAtItsSize_data();
    void imageLoadsAtItsSize();
    void compiledInImagesAreExactlyTheListedOnes();
    void statesLookDifferent_data();
    void statesLookDifferent();
    void pngMatchesItsSource_data();
    void pngMatchesItsSource();
};

void tst_resources::imageLoadsAtItsSize_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    // The path is also the row's name, so a failure names its image.
    for (const ImageEntry &e : kImages)
        QTest::newRow(e.path) << QString::fromLatin1(e.path) << QSize(e.width, e.height);
}

void tst_resources::imageLoadsAtItsSize()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    if (path.endsWith(QLatin1String(".svg"))) {
        // Checks the SVG itself before rendering, so a file that can't be parsed or has another
        // default size is reported directly.
        QSvgRenderer renderer(path);
        QVERIFY2(renderer.isValid(), qPrintable(path));
        QCOMPARE(renderer.defaultSize(), size);
    }
    const QImage image = loadImage(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    // Has to hold before the share of visible pixels is worked out below, which takes the area
    // from the expected size.
    QCOMPARE(image.size(), size);

    // A blank or flat square is not a picture.
    QVERIFY2(distinctPixels(image) >= 2, qPrintable(path + QStringLiteral(" is a single colour")));
    // At least one pixel in twenty must be visible. Multiplying avoids the rounding of a division:
    // a 30 by 30 image has 900 pixels, so 45 visible ones pass (900) and 44 fail (880).
    QVERIFY2(visiblePixels(image) * 20 >= size.width() * size.height(),
             qPrintable(path + QStringLiteral(" is nearly empty")));
}

// Catches an image that was added to res/ but not to the list above (or not
// to res.qrc), and a listed one that is missing from the program.
void tst_resources::compiledInImagesAreExactlyTheListedOnes()
{
    QSet<QString> listed;
    for (const ImageEntry &e : kImages)
        listed.insert(QString::fromLatin1(e.path));

    QSet<QString> compiled;
    // Walks all subfolders and returns full paths beginning with ":/res/", the same spelling as in
    // kImages, so the two sets can be subtracted. Every file counts, whatever its type.
    QDirIterator it(QStringLiteral(":/res"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        compiled.insert(it.next());

    // One difference for each direction: listed but not compiled in, and compiled in but not
    // listed.
    QStringList missing = (listed - compiled).values();
    QStringList unlisted = (compiled - listed).values();
    // A QSet has no fixed order; sorting keeps the failure message the same between runs.
    missing.sort();
    unlisted.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not compiled in: ") + missing.join(QLatin1Char(' '))));
    QVERIFY2(unlisted.isEmpty(), qPrintable(QStringLiteral("not listed: ") + unlisted.join(QLatin1Char(' '))));
}

// Images that stand for different states of one control must not be copies of
// each other, or the user cannot tell the states apart. A sprite is split into
// its frames first.
void tst_resources::statesLookDifferent_data()
{
    QTest::addColumn<QStringList>("paths");
    // How many frames of equal width lie side by side in each image of the row; 1 takes the image
    // whole.
    QTest::addColumn<int>("framesEach");

    // Four frames of a 64 pixel wide image are 16 pixels each, starting at x = 0, 16, 32 and 48.
    QTest::newRow("close sprite: normal, hover, pressed, disabled")
        << QStringList{THEME "home/Header/close.png"} << 4;
    QTest::newRow("check-box indicators")
        << QStringList{THEME "playback/Checkbox_unselected.png", THEME "playback/Checkbox_selected.png",
                       THEME "playback/Checkbox_partialselected.png",
                       THEME "playback/Checkbox_unselected_disabled.png",
                       THEME "playback/Checkbox_selected_disabled.png",
                       THEME "playback/Checkbox_partialselected_disabled.png"}
        << 1;
    QTest::newRow("spin arrows") << QStringList{THEME "playback/TimeUp.png", THEME "playback/TimeDown.png"} << 1;
    QTest::newRow("popup results")
        << QStringList{THEME "common/CustomDialog/success.png", THEME "common/CustomDialog/failed.png",
                       THEME "common/CustomDialog/info.png"}
        << 1;
    QTest::newRow("full-screen toggle") << QStringList{THEME "home/Header/max.svg", THEME "home/Header/restore.svg"} << 1;
    QTest::newRow("camera list show and hide") << QStringList{":/res/hide.png", ":/res/show.png"} << 1;
}

// Collects the frames of all the row's images in one list and compares every pair, so frames of
// one sprite are checked against each other just as separate files are.
void tst_resources::statesLookDifferent()
{
    QFETCH(QStringList, paths);
    QFETCH(int, framesEach);

    QList<QImage> frames;
    // Filled in step with frames, so one index gives both a picture and its name for the message.
    QStringList names;
    for (const QString &path : paths) {
        const QImage image = loadImage(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        // The image width should be a multiple of framesEach; columns left over by the division
        // belong to no frame.
        const int w = image.width() / framesEach;
        for (int k = 0; k < framesEach; ++k) {
            frames << image.copy(k * w, 0, w, image.height());
            names << QStringLiteral("%1 frame %2").arg(path).arg(k);
        }
    }
    // Starting j after i takes each pair once and never a frame with itself: six check-box images
    // make 15 comparisons. Images of different size count as different.
    for (int i = 0; i < frames.size(); ++i)
        for (int j = i + 1; j < frames.size(); ++j)
            QVERIFY2(frames[i] != frames[j], qPrintable(names[i] + QStringLiteral(" equals ") + names[j]));
}

// The PNGs are rendered from SVG sources by tools/images/render.sh; a PNG
// that differs from what its source renders to was not regenerated.
void tst_resources::pngMatchesItsSource_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("source");
    for (const ImageEntry &e : kImages) {
        // Entries with a null source, such as the SVGs themselves, have nothing to be compared
        // with and get no row.
        if (e.source)
            QTest::newRow(e.path) << QString::fromLatin1(e.path)
                                  << QStringLiteral(CAMSITE_SOURCE_DIR "/") + QLatin1String(e.source);
    }
}

void tst_resources::pngMatchesItsSource()
{
    QFETCH(QString, path);
    QFETCH(QString, source);

    const QImage png = loadImage(path);
    QVERIFY2(!png.isNull(), qPrintable(path));
    // renderSvg gives a null image both for a missing file and for one it can't parse; checking
    // for the file first tells the two apart.
    QVERIFY2(QFile::exists(source), qPrintable(source));
    // Rendered at the PNG's size, not the SVG's own, because largestChannelDifference needs both
    // images to cover the same pixels.
    const QImage rendered = renderSvg(source, png.size());
    QVERIFY2(!rendered.isNull(), qPrintable(source));
    // Rounding in the PNG round trip may move a channel by a step or two.
    QVERIFY2(largestChannelDifference(png, rendered) <= 4,
             qPrintable(path + QStringLiteral(" is out of date; run tools/images/render.sh")));
}

QTEST_MAIN(tst_resources)
#include "tst_resources.moc"
