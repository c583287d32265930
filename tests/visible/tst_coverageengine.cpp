// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoverageEngine.h"

#include <QtTest>

#include <array>
#include <climits>
#include <cmath>

#include "SceneExamples.h"

using namespace SceneExamples;

namespace {

// Half a unit in the fourth decimal, matching the precision of the expected values. QCOMPARE's own
// tolerance for doubles is far too tight for rounded figures. A NaN makes the comparison false, so
// it fails the check.
bool near4(double actual, double expected)
{
    return std::fabs(actual - expected) < 5e-5;
}

// A macro, not a function, because QVERIFY2 returns from the function it stands in; inside a
// helper it would leave only the helper. The arguments are evaluated twice, so pass nothing with
// side effects.
#define COMPARE4(actual, expected)                                                             \
    QVERIFY2(near4((actual), (expected)),                                                      \
             qPrintable(QStringLiteral("%1 = %2, expected %3")                                 \
                            .arg(QStringLiteral(#actual))                                      \
                            .arg((actual), 0, 'f', 6)                                          \
                            .arg((expected), 0, 'f', 6)))

// Used both to compare two results whole and to look for NaN or infinity. The position in this
// list is the field number in the failure message of degenerateInputs, and a new floating-point
// field is not covered until it is added here.
QVector<double> doubleFields(const CoverageResult &r)
{
    return {r.L1, r.W1, r.L2, r.W2, r.L3, r.W3, r.L4, r.W4, r.depthExtent, r.widthExtent,
            r.farEdgeDrawn, r.farWidthDrawn, r.lateralScale, r.halfH, r.halfV, r.effHeight,
            r.objectWidth, r.plateW};
}

// Flags and counts are widened to one integer type so that a single comparison covers them.
QVector<qint64> otherFields(const CoverageResult &r)
{
    return {r.computed, r.maxPixelsActual, r.minPixelsActual, r.hasPixelRanges, r.plateFar,
            r.plateNear, r.vehicleFar, r.vehicleNear, r.faceFar, r.faceNear, r.humanFar,
            r.humanNear, r.plateAtCapture, r.faceAtCapture, r.errorEntry, r.hasFarEdge,
            r.angledMount};
}

} // namespace

// Runs camera plans through CoverageEngine and compares the distances, widths, pixel counts and
// status it reports. Distances run along the ground from the pole: L1 and L4 are the near and far
// edges of the view, L2 and L3 the ends of the usable range, and each W is the width at the L of
// the same number. Most slots start from an example plan, change a few values and call compute().
// One engine carries its diagram extents from run to run, so a slot that needs a clean start makes
// its own engine.
class tst_CoverageEngine : public QObject
{
    Q_OBJECT

private slots:
    void tables();

    void workedExamplePlate();
    void workedExampleGeneral();

    void earlyChecks_data();
    void earlyChecks();

    void rangeFitting_data();
    void rangeFitting();

    void noFarEdge();
    void steepView();
    void sideMountOnlyForPlates_data();
    void sideMountOnlyForPlates();
    void generalCameraTargetAboveCamera();
    void extentsPersistAcrossEarlyStop();
    void lateralScaleAndFarEdgeDrawn();

    void unlimitedPixelCounts();
    void degenerateInputs_data();
    void degenerateInputs();
    void pixelCountsSaturate();
};

void tst_CoverageEngine::tables()
{
    // Start values that no format has, so an output left unwritten is noticed.
    double w = -1, h = -1;
    QVERIFY(CoverageEngine::sensorFormat(QStringLiteral("1/3''"), &w, &h));
    QCOMPARE(w, 5.088);
    QCOMPARE(h, 2.862);
    QVERIFY(CoverageEngine::sensorFormat(QStringLiteral("1/2.8''"), &w, &h));
    QCOMPARE(w, 5.568);
    QCOMPARE(h, 3.132);
    QVERIFY(CoverageEngine::sensorFormat(QStringLiteral("1/2.7''"), &w, &h));
    QCOMPARE(w, 5.76);
    QCOMPARE(h, 3.24);
    QVERIFY(CoverageEngine::sensorFormat(QStringLiteral("1/1.8''"), &w, &h));
    QCOMPARE(w, 7.68);
    QCOMPARE(h, 4.32);
    QVERIFY(!CoverageEngine::sensorFormat(QStringLiteral("1/2\""), &w, &h));
    // An unknown format must overwrite both outputs: they still held 7.68 and 4.32 from the call
    // before, and a caller ignoring the return value would otherwise use the old sensor.
    QCOMPARE(w, 0.0);
    QCOMPARE(h, 0.0);

    QCOMPARE(CoverageEngine::plateWidth(0), 0.44);
    QCOMPARE(CoverageEngine::plateWidth(1), 0.52);
    QCOMPARE(CoverageEngine::plateWidth(2), 0.305);
    QCOMPARE(CoverageEngine::plateWidth(3), 0.38);
    // An index outside the table gets the same width as index 3.
    QCOMPARE(CoverageEngine::plateWidth(-1), 0.38);

    QCOMPARE(CoverageEngine::pixelRangeText(52, 274), QStringLiteral("52 - 274px"));
    // The two numbers are printed as given, without sorting them or cutting at zero.
    QCOMPARE(CoverageEngine::pixelRangeText(0, -3), QStringLiteral("0 - -3px"));
}

void tst_CoverageEngine::workedExamplePlate()
{
    CoverageEngine engine;
    const CoverageResult &r = engine.compute(plateExample());
    QVERIFY(r.computed);
    COMPARE4(r.L1, 10.2225);
    COMPARE4(r.W1, 5.6919);
    COMPARE4(r.L2, 10.2225);
    // Differs from W1 although L2 equals L1. W1 is the ground distance times the sensor-to-lens
    // ratio, 10.2225 * 0.5568 = 5.6919, whereas the widths of the usable range also take the
    // camera's tilt and height into account.
    COMPARE4(r.W2, 5.9438);
    COMPARE4(r.L3, 14.5559);
    COMPARE4(r.W3, 8.32);
    COMPARE4(r.L4, 182.3211);
    COMPARE4(r.W4, 101.5164);
    // Width times pixel count is constant for one target: 8.32 * 120 = 998.4 at the far end. At
    // the near end 998.4 / 5.9438 = 167.97, and the fraction is dropped, not rounded.
    QCOMPARE(r.maxPixelsActual, 167);
    QCOMPARE(r.minPixelsActual, 120);
    // 53 means the requested range was cut to fit the view. Here the near end for the requested
    // maximum would lie closer than L1.
    QCOMPARE(r.errorEntry, 53);
    QCOMPARE(r.depthExtent, 50.0);
    QCOMPARE(r.widthExtent, 30.0);
    QVERIFY(!r.hasPixelRanges);
    QVERIFY(!r.angledMount);
}

void tst_CoverageEngine::workedExampleGeneral()
{
    CoverageEngine engine;
    const CoverageResult &r = engine.compute(generalExample());
    QVERIFY(r.computed);
    COMPARE4(r.L1, 8.2802);
    COMPARE4(r.W1, 3.5108);
    COMPARE4(r.L4, 44.7215);
    COMPARE4(r.W4, 18.9619);
    // A general camera has one capture distance instead of a range, so both ends are 40 and W2
    // equals W3.
    QCOMPARE(r.L2, 40.0);
    QCOMPARE(r.L3, 40.0);
    COMPARE4(r.W2, 16.8864);
    COMPARE4(r.W3, 16.8864);
    QCOMPARE(r.errorEntry, 0);
    // For this type the diagram grows with the view: 2.2 * L1 = 2.2 * 8.2802 deep and 3 * W1 = 3 *
    // 3.5108 wide. Plates and faces use fixed sizes.
    COMPARE4(r.depthExtent, 18.2164);
    COMPARE4(r.widthExtent, 10.5324);
    // Here the two counts are simply the requested limits, not values worked out from W2 and W3.
    QCOMPARE(r.maxPixelsActual, 320);
    QCOMPARE(r.minPixelsActual, 120);

    QVERIFY(r.hasPixelRanges);
    QCOMPARE(r.plateFar, 52);
    QCOMPARE(r.plateNear, 274);
    QCOMPARE(r.plateAtCapture, 59);
    QCOMPARE(r.faceFar, 20);
    QCOMPARE(r.faceNear, 108);
    QCOMPARE(r.faceAtCapture, 22);
    QCOMPARE(CoverageEngine::pixelRangeText(r.plateFar, r.plateNear), QStringLiteral("52 - 274px"));
    // Scaled from the whole plate counts by about 3.46: 52 gives 180 and 274 gives 948. Working
    // from the unrounded view width would give slightly different numbers.
    QCOMPARE(CoverageEngine::pixelRangeText(r.vehicleFar, r.vehicleNear), QStringLiteral("180 - 948px"));
    QCOMPARE(CoverageEngine::pixelRangeText(r.faceFar, r.faceNear), QStringLiteral("20 - 108px"));
    // The near human value scales the face count by the target height.
    QCOMPARE(CoverageEngine::pixelRangeText(r.humanFar, r.humanNear), QStringLiteral("50 - 864px"));
}

// Plans that are refused before any geometry is worked out. Entry 51 marks an unusable pole height
// and 52 a view that turns too far sideways. Since 51 is also used for a finished run whose range
// lies outside the view, only the computed flag tells the two apart.
void tst_CoverageEngine::earlyChecks_data()
{
    QTest::addColumn<sceneParam>("param");
    QTest::addColumn<int>("entry");

    // Equal heights are already refused; the target must be lower than the camera. with() changes
    // a copy, so the example plans stay as they are for the other rows.
    QTest::newRow("face target at pole height")
        << with(faceExample(), [](sceneParam &p) { p.targetHeight = 3.5; }) << 51;
    QTest::newRow("face target above pole")
        << with(faceExample(), [](sceneParam &p) { p.targetHeight = 5; }) << 51;
    QTest::newRow("plate pole 0") << with(plateExample(), [](sceneParam &p) { p.poleHeight = 0; })
                                  << 51;
    QTest::newRow("plate pole below ground")
        << with(plateExample(), [](sceneParam &p) { p.poleHeight = -1; }) << 51;
    // 45 degrees of pan plus a half view of exactly 45 degrees.
    QTest::newRow("side mount pan reaches 90 degrees") << with(plateExample(), [](sceneParam &p) {
        p.sideMount = true;
        p.horizontalAngle = 45;
        // Half the sensor width over the focal length is 2.784 / 2.784 = 1, whose arctangent is 45
        // degrees. The limit of 90 itself is refused.
        p.focalLength = 2.784;
    }) << 52;
    QTest::newRow("side mount pan beyond 90 degrees") << with(plateExample(), [](sceneParam &p) {
        p.sideMount = true;
        p.horizontalAngle = 45;
        p.focalLength = 2.7;
    }) << 52;
    // Breaks both rules at once; the answer 51 fixes the order of the checks.
    QTest::newRow("pole checked before pan") << with(plateExample(), [](sceneParam &p) {
        p.sideMount = true;
        p.horizontalAngle = 45;
        p.focalLength = 2.7;
        p.poleHeight = 0;
    }) << 51;
}

void tst_CoverageEngine::earlyChecks()
{
    QFETCH(sceneParam, param);
    QFETCH(int, entry);

    CoverageEngine engine;
    const CoverageResult &r = engine.compute(param);
    QVERIFY(!r.computed);
    QCOMPARE(r.errorEntry, entry);
    QCOMPARE(r.L1, 0.0);
    QCOMPARE(r.L4, 0.0);
    // Neutral values of an engine that has not finished a run. The scale is 1, not 0, so that it
    // can still be multiplied with.
    QCOMPARE(r.lateralScale, 1.0);
    QCOMPARE(r.depthExtent, 0.0);
    QCOMPARE(r.widthExtent, 0.0);
    QVERIFY(!r.hasPixelRanges);

    // Just inside the limit the plan goes ahead.
    if (entry == 52) {
        // arctan(2.784 / 2.9) is about 43.8 degrees, so with the pan the view reaches 88.8, just
        // under the limit. The same engine is used, which also shows that a refused plan does not
        // block the next one.
        param.focalLength = 2.9;
        QVERIFY(engine.compute(param).computed);
    }
}

// Covers how the requested range is laid over the view from L1 to L4. In the row names A means the
// near end is cut, B both ends, C the far end, and E that nothing usable remains. A cut end gets
// its pixel count worked out anew from the width there; an uncut end keeps the requested count.
void tst_CoverageEngine::rangeFitting_data()
{
    QTest::addColumn<sceneParam>("param");
    QTest::addColumn<int>("entry");
    QTest::addColumn<double>("L1");
    QTest::addColumn<double>("L2");
    QTest::addColumn<double>("W2");
    QTest::addColumn<double>("L3");
    QTest::addColumn<double>("W3");
    QTest::addColumn<double>("L4");
    QTest::addColumn<int>("maxActual");
    QTest::addColumn<int>("minActual");

    // Each limit becomes a width: 998.4 / 150 = 6.656 and 998.4 / 60 = 16.64. The distances
    // belonging to them, 11.5213 and 29.7289, both lie between L1 and L4, so nothing is cut.
    QTest::newRow("plate fits") << with(plateExample(), [](sceneParam &p) {
        p.minPixels = 60;
        p.maxPixels = 150;
    }) << 0 << 10.2225 << 11.5213 << 6.656 << 29.7289 << 16.64 << 182.3211 << 150 << 60;
    QTest::newRow("A: face near end in blind zone") << with(faceExample(), [](sceneParam &p) {
        p.focalLength = 12;
        p.minPixels = 80;
        p.maxPixels = 200;
    }) << 53 << 6.0499 << 6.0499 << 2.9176 << 10.1694 << 4.8 << 42.4143 << 131 << 80;
    // L4 is -1 here. Compared as a plain number it would put the far end beyond the view; it has
    // to be read as "no limit" first.
    QTest::newRow("A: no far edge counts as inside") << with(faceExample(), [](sceneParam &p) {
        p.pitchAngle = 3;
        p.focalLength = 20;
        p.poleHeight = 5;
        p.minPixels = 40;
        p.maxPixels = 60;
    }) << 53 << 25.9055 << 25.9055 << 7.2517 << 34.3519 << 9.6 << -1.0 << 52 << 40;
    // L2 and L3 become L1 and L4, and the counts follow: 998.4 / 3.452 gives 289 and 998.4 /
    // 6.9429 gives 143.
    QTest::newRow("B: both ends cut") << with(plateExample(), [](sceneParam &p) {
        p.pitchAngle = 25;
        p.minPixels = 60;
    }) << 53 << 5.2085 << 5.2085 << 3.452 << 12.1262 << 6.9429 << 12.1262 << 289 << 143;
    // The near end stays at 998.4 / 320 = 3.12 wide. Only the far end moves in to L4, which raises
    // its count from 120 to 267.
    QTest::newRow("C: far end beyond view")
        << with(plateExample(), [](sceneParam &p) { p.pitchAngle = 40; }) << 53 << 3.0532 << 4.3779
        << 3.12 << 5.8021 << 3.7274 << 5.8021 << 320 << 267;
    QTest::newRow("side mount fits") << with(plateExample(), [](sceneParam &p) {
        p.sideMount = true;
        p.horizontalAngle = 20;
        p.minPixels = 40;
        p.maxPixels = 100;
    }) << 0 << 9.606 << 15.4978 << 9.984 << 39.6145 << 24.96 << 171.3258 << 100 << 40;
    QTest::newRow("A: side mount") << with(plateExample(), [](sceneParam &p) {
        p.sideMount = true;
        p.horizontalAngle = 20;
    }) << 53 << 9.606 << 9.606 << 6.3036 << 12.8182 << 8.32 << 171.3258 << 158 << 120;
    // The range ends before the view begins, so the four range values are 0 and the counts repeat
    // the request.
    QTest::newRow("E: face range inside blind zone")
        << with(faceExample(), [](sceneParam &p) { p.pitchAngle = 10; }) << 51 << 5.5494 << 0.0
        << 0.0 << 0.0 << 0.0 << 98.9743 << 320 << 120;
    QTest::newRow("E: plate range beyond view") << with(plateExample(), [](sceneParam &p) {
        p.pitchAngle = 40;
        p.minPixels = 20;
        p.maxPixels = 30;
    }) << 51 << 3.0532 << 0.0 << 0.0 << 0.0 << 0.0 << 5.8021 << 30 << 20;
    // The range itself would fit; only the diagram depth of 20 m is exceeded.
    QTest::newRow("E: face near edge beyond diagram") << with(faceExample(), [](sceneParam &p) {
        // The faces here have a constant of 40 * 9.6 = 384, so 50 pixels mean a width of 7.68.
        // That is beyond the 7.2517 found at L1 in the row with 40 to 60 pixels, hence no cut, and
        // the diagram test decides alone.
        p.pitchAngle = 3;
        p.focalLength = 20;
        p.poleHeight = 5;
        p.minPixels = 30;
        p.maxPixels = 50;
    }) << 51 << 25.9055 << 0.0 << 0.0 << 0.0 << 0.0 << -1.0 << 50 << 30;
    QTest::newRow("general fits") << generalExample() << 0 << 8.2802 << 40.0 << 16.8864 << 40.0
                                  << 16.8864 << 44.7215 << 320 << 120;
    // 5 lies before L1 at 8.2802, and 60 in the next row lies beyond L4 at 44.7215. The capture
    // distance is never moved; a miss gets its own entry, 54.
    QTest::newRow("E: capture inside blind zone")
        << with(generalExample(), [](sceneParam &p) { p.captureDistance = 5; }) << 54 << 8.2802
        << 0.0 << 0.0 << 0.0 << 0.0 << 44.7215 << 320 << 120;
    QTest::newRow("E: capture beyond view")
        << with(generalExample(), [](sceneParam &p) { p.captureDistance = 60; }) << 54 << 8.2802
        << 0.0 << 0.0 << 0.0 << 0.0 << 44.7215 << 320 << 120;
}

void tst_CoverageEngine::rangeFitting()
{
    QFETCH(sceneParam, param);
    QFETCH(int, entry);
    QFETCH(double, L1);
    QFETCH(double, L2);
    QFETCH(double, W2);
    QFETCH(double, L3);
    QFETCH(double, W3);
    QFETCH(double, L4);
    QFETCH(int, maxActual);
    QFETCH(int, minActual);

    CoverageEngine engine;
    const CoverageResult &r = engine.compute(param);
    QVERIFY(r.computed);
    QCOMPARE(r.errorEntry, entry);
    COMPARE4(r.L1, L1);
    COMPARE4(r.L2, L2);
    COMPARE4(r.W2, W2);
    COMPARE4(r.L3, L3);
    COMPARE4(r.W3, W3);
    COMPARE4(r.L4, L4);
    QCOMPARE(r.maxPixelsActual, maxActual);
    QCOMPARE(r.minPixelsActual, minActual);
    // -1 is the marker for a view whose top edge never meets the ground; hasFarEdge must agree
    // with it.
    QCOMPARE(r.hasFarEdge, L4 != -1.0);
    // The ranges of plate, vehicle, face and human counts are filled in for model type 3 alone.
    QCOMPARE(r.hasPixelRanges, param.modelType == 3);
    // A range outside the view leaves the edges of the view standing.
    if (entry == 51 || entry == 54)
        QVERIFY(r.W1 > 0);
}

void tst_CoverageEngine::noFarEdge()
{
    CoverageEngine engine;
    // Half the vertical view is about 6.8 degrees: at 5 degrees of pitch the
    // top of the picture is above the horizon.
    const CoverageResult &r =
        engine.compute(with(generalExample(), [](sceneParam &p) { p.pitchAngle = 5; }));
    QVERIFY(r.computed);
    QVERIFY(!r.hasFarEdge);
    QCOMPARE(r.L4, -1.0);
    QCOMPARE(r.W4, -1.0);
    QCOMPARE(r.errorEntry, 0);
    COMPARE4(r.L1, 11.9664);
    COMPARE4(r.depthExtent, 26.3261);
    // Without a far edge the drawing ends at the depth of the diagram, and the width is taken
    // there.
    QCOMPARE(r.farEdgeDrawn, r.depthExtent);
    COMPARE4(r.farWidthDrawn, r.depthExtent * 5.088 / 12);
    // Far counts drop to 0 when the view has no end, since a target can then be arbitrarily far
    // away and small.
    QCOMPARE(r.plateFar, 0);
    QCOMPARE(r.vehicleFar, 0);
    QCOMPARE(r.faceFar, 0);
    QCOMPARE(r.humanFar, 0);
    QCOMPARE(r.plateNear, 193);
    QCOMPARE(r.vehicleNear, 668);
    QCOMPARE(r.faceNear, 75);
    QCOMPARE(r.humanNear, 600);
    // Counts at the capture distance do not depend on the far edge and stay above 0.
    QCOMPARE(r.plateAtCapture, 58);
    QCOMPARE(r.faceAtCapture, 22);
}

void tst_CoverageEngine::steepView()
{
    // 1 mm lens on a 1/1.8'' sensor: half the vertical view is about 65
    // degrees, so with 45 degrees of pitch the picture reaches under the pole.
    auto steep = [](sceneParam &p) {
        p.pitchAngle = 45;
        p.focalLength = 1;
        p.sensorWidth = 7.68;
        p.sensorHeight = 4.32;
    };
    CoverageEngine engine;
    const CoverageResult &plate = engine.compute(with(plateExample(), steep));
    // The first result is checked in full before the engine runs again for the general plan.
    QVERIFY(plate.computed);
    // A view reaching under the pole starts at 0; the plain formula would give a negative distance
    // here.
    QCOMPARE(plate.L1, 0.0);
    QCOMPARE(plate.W1, 0.0);
    QCOMPARE(plate.L4, -1.0);
    QCOMPARE(plate.errorEntry, 51);

    const CoverageResult &general = engine.compute(with(generalExample(), steep));
    QVERIFY(general.computed);
    QCOMPARE(general.L1, 0.0);
    QCOMPARE(general.W1, 0.0);
    // The extents follow from L1 and W1 for this type, so they become 0 too. Code that divides by
    // them has to expect that.
    QCOMPARE(general.depthExtent, 0.0);
    QCOMPARE(general.widthExtent, 0.0);
    // With the near edge at 0 and no far edge, any positive capture distance is inside the view.
    QCOMPARE(general.L2, 40.0);
}

void tst_CoverageEngine::sideMountOnlyForPlates_data()
{
    QTest::addColumn<sceneParam>("param");
    QTest::newRow("face") << with(faceExample(), [](sceneParam &p) {
        p.focalLength = 12;
        p.minPixels = 80;
        p.maxPixels = 200;
        p.horizontalAngle = 20;
    });
    QTest::newRow("general")
        << with(generalExample(), [](sceneParam &p) { p.horizontalAngle = 20; });
}

// Shows that the side-mount flag changes nothing for face and general plans, by comparing all
// listed fields with and without it.
void tst_CoverageEngine::sideMountOnlyForPlates()
{
    QFETCH(sceneParam, param);
    // Two engines, because the extents of one run can show up in the next and could hide a
    // difference.
    CoverageEngine plain, side;
    const CoverageResult &a = plain.compute(param);
    param.sideMount = true;
    const CoverageResult &b = side.compute(param);
    QVERIFY(a.computed);
    QVERIFY(!b.angledMount);
    QCOMPARE(doubleFields(b), doubleFields(a));
    QCOMPARE(otherFields(b), otherFields(a));

    // The pan still shortens both edges of the view, whatever the type.
    CoverageEngine straight;
    // param still has sideMount set, which the comparison above has just shown to make no
    // difference, so only the pan differs between a and c.
    param.horizontalAngle = 0;
    const CoverageResult &c = straight.compute(param);
    const double cos20 = std::cos(20 * 3.141592653589793 / 180);
    QVERIFY(std::fabs(a.L1 - c.L1 * cos20) < 1e-9);
    // Holds only because both rows have a far edge; the marker -1 is not shortened by the pan.
    QVERIFY(std::fabs(a.L4 - c.L4 * cos20) < 1e-9);
}

void tst_CoverageEngine::generalCameraTargetAboveCamera()
{
    CoverageEngine engine;
    const CoverageResult &r =
        engine.compute(with(generalExample(), [](sceneParam &p) { p.targetHeight = 3; }));
    QVERIFY(r.computed);
    // A target above the camera clears the face and human counts but does not stop the run, unlike
    // in a face plan. Plate and vehicle counts equal those of workedExampleGeneral because they do
    // not use the target height.
    QCOMPARE(r.faceFar, 0);
    QCOMPARE(r.faceNear, 0);
    QCOMPARE(r.faceAtCapture, 0);
    QCOMPARE(r.humanFar, 0);
    QCOMPARE(r.humanNear, 0);
    QCOMPARE(r.plateFar, 52);
    QCOMPARE(r.plateNear, 274);
    QCOMPARE(r.plateAtCapture, 59);
    QCOMPARE(r.vehicleFar, 180);
    QCOMPARE(r.vehicleNear, 948);
}

// The extents survive a run that stops early or has no working mode, so the diagram keeps its last
// scale. The order of the calls is the test: a fresh engine, a finished run, two runs that set no
// extents, then two that do.
void tst_CoverageEngine::extentsPersistAcrossEarlyStop()
{
    const sceneParam badFace = with(faceExample(), [](sceneParam &p) { p.targetHeight = 4; });

    CoverageEngine engine;
    // Without a finished run before it, a refused plan leaves the extents at 0.
    QCOMPARE(engine.compute(badFace).depthExtent, 0.0);
    QCOMPARE(engine.result().widthExtent, 0.0);

    engine.compute(generalExample());
    COMPARE4(engine.result().depthExtent, 18.2164);

    const CoverageResult &stopped = engine.compute(badFace);
    QVERIFY(!stopped.computed);
    QCOMPARE(stopped.errorEntry, 51);
    // Still the general plan's size; a finished face plan would have set 20 by 10.
    COMPARE4(stopped.depthExtent, 18.2164);
    COMPARE4(stopped.widthExtent, 10.5324);

    // A plan without a working mode keeps them too.
    engine.compute(sceneParam());
    COMPARE4(engine.result().depthExtent, 18.2164);

    engine.compute(plateExample());
    QCOMPARE(engine.result().depthExtent, 50.0);
    QCOMPARE(engine.result().widthExtent, 30.0);
    engine.compute(faceExample());
    QCOMPARE(engine.result().depthExtent, 20.0);
    QCOMPARE(engine.result().widthExtent, 10.0);
}

void tst_CoverageEngine::lateralScaleAndFarEdgeDrawn()
{
    CoverageEngine engine;
    // Far edge beyond the 20 m diagram: drawn at 20 m, 20 * 5.568 / 10 wide,
    // which is more than the 10 m of the diagram width.
    const CoverageResult &face = engine.compute(faceExample());
    QCOMPARE(face.farEdgeDrawn, 20.0);
    COMPARE4(face.farWidthDrawn, 11.136);
    // The factor that makes the drawn far width fit the diagram: 10 / 11.136 is about 0.898.
    COMPARE4(face.lateralScale, 10 / 11.136);

    // Only face capture squeezes the diagram, and every run starts afresh.
    const CoverageResult &plate = engine.compute(
        with(plateExample(), [](sceneParam &p) { p.focalLength = 4; }));
    COMPARE4(plate.farWidthDrawn, 69.6);
    // The far width of 50 * 5.568 / 4 = 69.6 is well over the 30 of the diagram, yet a plate plan
    // is not scaled.
    QCOMPARE(plate.lateralScale, 1.0);

    const CoverageResult &narrow =
        engine.compute(with(faceExample(), [](sceneParam &p) { p.focalLength = 12; }));
    COMPARE4(narrow.farWidthDrawn, 9.28);
    // 20 * 5.568 / 12 = 9.28 fits into 10. The factor only shrinks, so it stays at 1 instead of
    // rising above it.
    QCOMPARE(narrow.lateralScale, 1.0);

    engine.compute(faceExample());
    QVERIFY(engine.result().lateralScale < 1);
    QVERIFY(!engine.compute(with(faceExample(), [](sceneParam &p) { p.targetHeight = 9; })).computed);
    // Unlike the extents, the scale is reset even by a run that stops early.
    QCOMPARE(engine.result().lateralScale, 1.0);

    // Far edge inside the diagram: drawn where it is.
    const CoverageResult &close =
        engine.compute(with(plateExample(), [](sceneParam &p) { p.pitchAngle = 40; }));
    // L4 is about 5.8 here, short of the 50 of the plate diagram.
    QCOMPARE(close.farEdgeDrawn, close.L4);
    QCOMPARE(close.farWidthDrawn, close.W4);
}

// A limit of 0 pixels means "no limit". The open end is first stretched as far as it goes and then
// cut like any other, which is why each case reports 53.
void tst_CoverageEngine::unlimitedPixelCounts()
{
    CoverageEngine engine;

    // No maximum: the near end comes up to the camera and is cut to L1.
    const CoverageResult &noMax =
        engine.compute(with(plateExample(), [](sceneParam &p) { p.maxPixels = 0; }));
    QCOMPARE(noMax.errorEntry, 53);
    QCOMPARE(noMax.L2, noMax.L1);
    COMPARE4(noMax.W2, 5.9438);
    QCOMPARE(noMax.maxPixelsActual, 167);
    COMPARE4(noMax.L3, 14.5559);
    QCOMPARE(noMax.minPixelsActual, 120);

    // No minimum: the far end goes out to the far edge.
    const CoverageResult &noMin =
        engine.compute(with(plateExample(), [](sceneParam &p) { p.minPixels = 0; }));
    QCOMPARE(noMin.errorEntry, 53);
    QCOMPARE(noMin.L2, noMin.L1);
    QCOMPARE(noMin.L3, noMin.L4);
    QVERIFY(noMin.W3 > noMin.W2);
    // The count at the far edge has to be worked out from the width there; repeating the request
    // would show 0.
    QVERIFY(noMin.minPixelsActual > 0 && noMin.minPixelsActual < 120);

    // Neither: the whole view.
    const CoverageResult &neither = engine.compute(with(plateExample(), [](sceneParam &p) {
        p.minPixels = 0;
        p.maxPixels = 0;
    }));
    QCOMPARE(neither.errorEntry, 53);
    QCOMPARE(neither.L2, neither.L1);
    QCOMPARE(neither.L3, neither.L4);

    // No minimum and no far edge: the open end is cut to the drawn depth.
    const CoverageResult &open = engine.compute(with(plateExample(), [](sceneParam &p) {
        p.pitchAngle = 5;
        p.minPixels = 0;
        p.maxPixels = 150;
    }));
    QVERIFY(!open.hasFarEdge);
    QCOMPARE(open.errorEntry, 53);
    // There is no L4 to cut to, so the fixed plate depth of 50 takes its place.
    QCOMPARE(open.L3, 50.0);
    QVERIFY(open.W3 > 0);
    QVERIFY(open.minPixelsActual > 0 && open.minPixelsActual < 150);

    // ... but never in front of a near edge that lies beyond the diagram.
    const CoverageResult &deep = engine.compute(with(faceExample(), [](sceneParam &p) {
        p.pitchAngle = 3;
        p.focalLength = 20;
        p.poleHeight = 5;
        p.minPixels = 0;
        p.maxPixels = 60;
    }));
    QVERIFY(!deep.hasFarEdge);
    QCOMPARE(deep.errorEntry, 53);
    COMPARE4(deep.L1, 25.9055);
    QCOMPARE(deep.L2, deep.L1);
    // Cutting to the face diagram's depth of 20 would put L3 before L2 at 25.9055. The far end is
    // therefore held at L1 and the range shrinks to a single line.
    QCOMPARE(deep.L3, deep.L1);
}

void tst_CoverageEngine::degenerateInputs_data()
{
    QTest::addColumn<sceneParam>("param");
    QTest::addColumn<bool>("computed");
    QTest::addColumn<int>("entry");

    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();

    // A record with no working mode counts as computed with nothing to report, whereas an empty
    // face or plate plan fails the pole check.
    QTest::newRow("empty record") << sceneParam() << true << 0;
    QTest::newRow("empty face") << with(sceneParam(), [](sceneParam &p) { p.modelType = 1; })
                                << false << 51;
    QTest::newRow("empty plate") << with(sceneParam(), [](sceneParam &p) { p.modelType = 2; })
                                 << false << 51;
    QTest::newRow("empty general") << with(sceneParam(), [](sceneParam &p) { p.modelType = 3; })
                                   << true << 0;

    // Bases whose ranges fit the view, so that each row shows what the
    // degenerate value itself does. Expected entries: face, plate, general.
    const sceneParam bases[] = {
        with(faceExample(), [](sceneParam &p) {
            p.focalLength = 16;
            p.minPixels = 60;
            p.maxPixels = 120;
        }),
        with(plateExample(), [](sceneParam &p) {
            p.minPixels = 60;
            p.maxPixels = 150;
        }),
        generalExample()};
    const char *const names[] = {"face", "plate", "general"};
    // Adds one row per base plan with the same change applied. The entries are in the order of
    // bases, and computed is always expected to be true, so a change that stops a plan early needs
    // a row of its own. The generic parameter lets each lambda be passed with its own type.
    auto rows = [&](const char *what, auto change, std::array<int, 3> entries) {
        for (int i = 0; i < 3; ++i)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(names[i]).arg(what)))
                << with(bases[i], change) << true << entries[i];
    };
    // The control: with no change all three plans fit, so another entry in the rows below comes
    // from the change.
    rows("fits", [](sceneParam &) {}, {0, 0, 0});
    rows("focal length 0", [](sceneParam &p) { p.focalLength = 0; }, {51, 51, 0});
    rows("NaN focal length", [nan](sceneParam &p) { p.focalLength = nan; }, {51, 51, 0});
    // A sensor without size shrinks the view to a single line on the ground, which the capture
    // distance of 40 misses.
    rows("sensor 0x0", [](sceneParam &p) {
        p.sensorWidth = 0;
        p.sensorHeight = 0;
    }, {51, 51, 54});
    rows("resolution 0", [](sceneParam &p) { p.resolutionWidth = 0; }, {51, 51, 0});
    rows("pitch 0", [](sceneParam &p) { p.pitchAngle = 0; }, {51, 53, 0});
    rows("pitch 0, sensor 0x0", [](sceneParam &p) {
        p.pitchAngle = 0;
        p.sensorWidth = 0;
        p.sensorHeight = 0;
    }, {53, 53, 0});
    rows("pixels 0", [](sceneParam &p) {
        p.minPixels = 0;
        p.maxPixels = 0;
    }, {53, 53, 0});
    // Gives the same entries as the pixels 0 rows, so negative limits count as no limit too.
    rows("negative pixels and resolution", [](sceneParam &p) {
        p.minPixels = -5;
        p.maxPixels = -5;
        p.resolutionWidth = -1920;
    }, {53, 53, 0});
    rows("pitch 90", [](sceneParam &p) { p.pitchAngle = 90; }, {51, 51, 54});
    rows("huge pole", [](sceneParam &p) { p.poleHeight = 1e300; }, {51, 51, 54});
    // Kept apart from rows() because a pole of 0 stops a plate plan before it is computed; a
    // general plan runs on and reports 54.
    QTest::newRow("general pole 0") << with(generalExample(), [](sceneParam &p) { p.poleHeight = 0; })
                                    << true << 54;
    QTest::newRow("general capture 0")
        << with(generalExample(), [](sceneParam &p) { p.captureDistance = 0; }) << true << 54;
    QTest::newRow("general infinite pole")
        << with(generalExample(), [inf](sceneParam &p) { p.poleHeight = inf; }) << true << 54;
    // With no focal length the pan check refuses the plan (52), while the same value without a
    // side mount runs through to 51.
    QTest::newRow("side mount focal length 0") << with(plateExample(), [](sceneParam &p) {
        p.sideMount = true;
        p.focalLength = 0;
    }) << false << 52;
    const sceneParam sideFits = with(plateExample(), [](sceneParam &p) {
        p.minPixels = 60;
        p.maxPixels = 150;
    });
    QTest::newRow("side mount sensor 0x0") << with(sideFits, [](sceneParam &p) {
        p.sideMount = true;
        p.horizontalAngle = 10;
        p.sensorWidth = 0;
        p.sensorHeight = 0;
    }) << true << 51;
    QTest::newRow("side mount resolution 0") << with(sideFits, [](sceneParam &p) {
        p.sideMount = true;
        p.horizontalAngle = 10;
        p.resolutionWidth = 0;
    }) << true << 51;
    QTest::newRow("side mount pixels 0") << with(sideFits, [](sceneParam &p) {
        p.sideMount = true;
        p.horizontalAngle = 10;
        p.minPixels = 0;
        p.maxPixels = 0;
    }) << true << 53;
}

void tst_CoverageEngine::degenerateInputs()
{
    QFETCH(sceneParam, param);
    QFETCH(bool, computed);
    QFETCH(int, entry);

    CoverageEngine engine;
    const CoverageResult &r = engine.compute(param);
    QCOMPARE(r.computed, computed);
    QCOMPARE(r.errorEntry, entry);
    const QVector<double> values = doubleFields(r);
    // A NaN or infinity would spread through further arithmetic on the results, so each
    // floating-point field must be finite even in a refused plan.
    for (int i = 0; i < values.size(); ++i)
        QVERIFY2(std::isfinite(values.at(i)), qPrintable(QStringLiteral("field %1").arg(i)));
    // Above 0 so that dividing by it is possible, and at most 1 because the factor only shrinks.
    QVERIFY(r.lateralScale > 0 && r.lateralScale <= 1);
    QVERIFY(r.depthExtent >= 0);
    // The computed flag is needed here: a refused plan has L4 at 0, which differs from -1 although
    // no far edge was found.
    QCOMPARE(r.hasFarEdge, r.computed && r.L4 != -1.0);

    const QString texts = CoverageEngine::pixelRangeText(r.plateFar, r.plateNear)
                          + CoverageEngine::pixelRangeText(r.vehicleFar, r.vehicleNear)
                          + CoverageEngine::pixelRangeText(r.faceFar, r.faceNear)
                          + CoverageEngine::pixelRangeText(r.humanFar, r.humanNear);
    QVERIFY(!texts.contains(QLatin1String("nan"), Qt::CaseInsensitive));
    QVERIFY(!texts.contains(QLatin1String("inf"), Qt::CaseInsensitive));
}

void tst_CoverageEngine::pixelCountsSaturate()
{
    CoverageEngine engine;
    // A long lens on an absurd resolution puts the near plate count far past
    // the int range.
    const CoverageResult &r = engine.compute(with(generalExample(), [](sceneParam &p) {
        p.focalLength = 400;
        p.resolutionWidth = INT_MAX;
    }));
    QVERIFY(r.computed);
    // Converting a double beyond the int range is undefined in C++, so the count must be held at
    // INT_MAX before the conversion.
    QCOMPARE(r.plateNear, INT_MAX);
    // Vehicle counts are larger than plate counts, so this scaling has to be held at the limit as
    // well and not wrap round to a negative number.
    QCOMPARE(r.vehicleNear, INT_MAX);
    QCOMPARE(r.humanNear, INT_MAX);

    // No sensor: a zero-wide view has no pixels to count.
    const CoverageResult &blind = engine.compute(with(generalExample(), [](sceneParam &p) {
        p.sensorWidth = 0;
        p.sensorHeight = 0;
    }));
    // The width is 0 here, and dividing by it would give infinity. The result must be 0, not the
    // INT_MAX of the case above.
    QCOMPARE(blind.plateNear, 0);
    QCOMPARE(blind.faceAtCapture, 0);
}

// No application object is created; these tests only calculate and need no windows or event loop.
QTEST_APPLESS_MAIN(tst_CoverageEngine)
#include "tst_coverageengine.moc"
