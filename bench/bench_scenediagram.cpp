// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoverageEngine.h"
#include "LanguageTable.h"
#include "SceneDiagram.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

// One repaint of the visible-light diagram as the widget does it: the
// coverage computation, then the whole drawing over a cleared background.
// The target is 4 ms per repaint at 1280 x 720 on one core.
class bench_SceneDiagram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void repaint_data();
    void repaint();
};

namespace {

// Base scene for every row. The others copy it and override a few fields, so a value changed here
// also moves each row that doesn't set that field itself.
sceneParam plate()
{
    sceneParam p;
    p.modelType = 2;
    p.plateType = 1;
    p.minPixels = 60;
    p.maxPixels = 150;
    p.resolutionWidth = 1920;
    p.resolutionHeight = 1080;
    p.pitchAngle = 10;
    p.focalLength = 10;
    p.sensorWidth = 5.568;
    p.sensorHeight = 3.132;
    p.poleHeight = 3.5;
    p.laneCount = 4;
    p.laneWidth = 3.75;
    p.targetHeight = 1.6;
    p.captureDistance = 40;
    return p;
}

} // namespace

void bench_SceneDiagram::initTestCase()
{
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
}

void bench_SceneDiagram::cleanupTestCase()
{
    LanguageTable::release();
}

// Four scenes at two sizes make eight rows. The column names must match the variables that QFETCH
// reads in repaint(), because they are looked up by name at run time.
void bench_SceneDiagram::repaint_data()
{
    QTest::addColumn<sceneParam>("param");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("scale");

    sceneParam face = plate();
    face.modelType = 1;
    face.pitchAngle = 15;
    face.focalLength = 12;
    face.minPixels = 80;
    face.maxPixels = 320;
    sceneParam side = plate();
    side.sideMount = true;
    side.horizontalAngle = 10;
    sceneParam general = plate();
    general.modelType = 3;
    general.focalLength = 12;
    general.sensorWidth = 5.088;
    general.sensorHeight = 2.862;
    general.poleHeight = 2.5;

    const struct
    {
        const char *name;
        sceneParam param;
    } plans[] = {{"face", face}, {"plate", plate()}, {"plate side mount", side}, {"general", general}};
    // From 1280x720 to 3840x2160 the pixels grow ninefold, three times each way, while the scale
    // handed to paint() only doubles.
    for (const auto &plan : plans) {
        QTest::addRow("%s 1280x720", plan.name) << plan.param << QSize(1280, 720) << 1.0;
        QTest::addRow("%s 3840x2160", plan.name) << plan.param << QSize(3840, 2160) << 2.0;
    }
}

void bench_SceneDiagram::repaint()
{
    QFETCH(sceneParam, param);
    QFETCH(QSize, size);
    QFETCH(double, scale);

    // Engine, diagram and image are made outside the measured block, so their construction isn't
    // timed and the same objects serve all passes of a row.
    CoverageEngine engine;
    SceneDiagram diagram;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QBENCHMARK {
        const CoverageResult &result = engine.compute(param);
        image.fill(Qt::white);
        QPainter painter(&image);
        diagram.paint(painter, size, scale, param, result, QStringLiteral("ENU"));
    }
    // Guards against timing a drawing that put out no text. The time itself isn't checked, so a
    // slow row still passes.
    QVERIFY(!diagram.drawnTexts().isEmpty());
}

QTEST_MAIN(bench_SceneDiagram)
#include "bench_scenediagram.moc"
