// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThermalRangeCalculator.h"
#include "ipcInfo.h"

#include <QMetaType>
#include <QSharedPointer>
#include <QVariant>
#include <QtTest>

#include <cmath>

namespace {

// The two catalogue models as placed on the plan (pixel pitch 12 µm), on a
// 2.5 m mast tilted 10 degrees.
ipcInfo wideLensCamera()
{
    ipcInfo c;
    c.model = QStringLiteral("256*192@3.2mm");
    c.resolutionWidth = 256;
    c.resolutionHeight = 192;
    // In micrometres, while the focal length is in millimetres. 3.2 / 12 x 1000 = 266.667 is the
    // distance in metres at which 1 m of target covers one pixel, and the expected ranges for this
    // lens derive from it.
    c.pixelSize = 12;
    c.focalLength = 3.2;
    c.horizontalFov = 56.0;
    c.verticalFov = 42.2;
    c.pitchAngle = 10;
    c.installHeight = 2.5;
    return c;
}

// Starts from the other camera so that only the lens and its fields differ, with detector, mast
// and tilt the same. Its distance per metre of target and pixel is 7 / 12 x 1000 = 583.333.
ipcInfo teleLensCamera()
{
    ipcInfo c = wideLensCamera();
    c.model = QStringLiteral("256*192@7mm");
    c.focalLength = 7.0;
    c.horizontalFov = 24.8;
    c.verticalFov = 18.7;
    return c;
}

// calculate() writes its results into the record it is given. Taking the record by value leaves
// the caller's own untouched.
ipcInfo calculated(ipcInfo c)
{
    ThermalRangeCalculator::calculate(c);
    return c;
}

// The tolerance is absolute and matches expected values written with three or four decimals. A
// value that is not a number fails, because the comparison is then false.
bool near(double actual, double expected, double tolerance = 1e-3)
{
    return std::fabs(actual - expected) <= tolerance;
}

// The first argument is expanded twice as a value, so it must have no side effects. The message
// prints 12 digits, enough to show a miss the rounded figures would hide.
#define QCOMPARE_NEAR(actual, expected) \
    QVERIFY2(near((actual), (expected)), \
             qPrintable(QStringLiteral("%1 is %2, expected %3").arg(#actual).arg((actual), 0, 'g', 12).arg((expected), 0, 'g', 12)))

// The order is part of the contract: recordCriteriaDecide picks fields by index, with 2 for fire,
// 3 for the sized target and 4 to 6 for detection, recognition and identification.
QList<double> computedFields(const ipcInfo &c)
{
    return { c.blindDistance, c.coverageDistance, c.fireDistance, c.targetDistance,
             c.detectionDistance, c.recognitionDistance, c.identificationDistance,
             c.pixelsPerMetre };
}

} // namespace

class tst_ThermalCalculator : public QObject
{
    Q_OBJECT

private slots:
    void newRecordDefaults();
    void copyIsIndependent();
    void sharedPointerHoldersSeeEachOther();
    void metaTypesRegisteredByName();

    void standardTargetRanges_data();
    void standardTargetRanges();
    void fireAndSizedTargetRanges_data();
    void fireAndSizedTargetRanges();

    void coverageGeometry_data();
    void coverageGeometry();
    void modeChoosesWorkingDistance();

    void otherLensTakesDefaultCriteria();
    void recordCriteriaDecide_data();
    void recordCriteriaDecide();
    void firstCatalogueCriteriaExplicit();
    void degenerateRecordsStayFinite_data();
    void degenerateRecordsStayFinite();
};

void tst_ThermalCalculator::newRecordDefaults()
{
    const ipcInfo c;
    QVERIFY(c.showDetection && c.showRecognition && c.showIdentification);
    QCOMPARE(c.resolutionWidth, 0);
    QCOMPARE(c.resolutionHeight, 0);
    QCOMPARE(c.pixelSize, 0);
    QCOMPARE(c.number, 0);
    QCOMPARE(c.mode, 0);
    QCOMPARE(c.detectionTarget, 0);
    const QList<double> inputs = { c.focalLength, c.horizontalFov, c.verticalFov, c.pitchAngle,
                                   c.horizontalAngle, c.installHeight, c.firePointWidth,
                                   c.firePointHeight, c.targetWidth, c.targetHeight, c.specValue };
    // Against 0.0 the relative tolerance of QCOMPARE shrinks to nothing, so these fields must be
    // exactly zero and not merely small.
    for (double v : inputs)
        QCOMPARE(v, 0.0);
    for (double v : computedFields(c))
        QCOMPARE(v, 0.0);
    // An invalid colour marks one that was never chosen, which black would not.
    for (const QColor &col : { c.targetColor, c.fireColor, c.detectionColor, c.recognitionColor,
                               c.identificationColor })
        QVERIFY(!col.isValid());
    QVERIFY(c.name.isEmpty());
    QVERIFY(c.model.isEmpty());
}

void tst_ThermalCalculator::copyIsIndependent()
{
    ipcInfo source = calculated(wideLensCamera());
    source.name = QStringLiteral("gate");
    source.fireColor = QColor(227, 103, 119);

    ipcInfo copy = source;
    QCOMPARE(copy.detectionDistance, source.detectionDistance);
    QCOMPARE(copy.fireColor, source.fireColor);
    QCOMPARE(copy.model, source.model);

    copy.name = QStringLiteral("yard");
    copy.fireColor = QColor(1, 2, 3);
    copy.pitchAngle = 30;
    copy.detectionDistance = 1;
    QCOMPARE(source.name, QStringLiteral("gate"));
    QCOMPARE(source.fireColor, QColor(227, 103, 119));
    QCOMPARE(source.pitchAngle, 10.0);
    // sqrt(0.9) x 266.667 / 2 = 126.491. The copy's distance was set to 1 above, so shared storage
    // would show here.
    QCOMPARE_NEAR(source.detectionDistance, 126.491);

    ipcInfo assigned;
    assigned = source;
    QCOMPARE(assigned.name, source.name);
    QCOMPARE(assigned.coverageDistance, source.coverageDistance);
}

void tst_ThermalCalculator::sharedPointerHoldersSeeEachOther()
{
    const QSharedPointer<ipcInfo> list(new ipcInfo(wideLensCamera()));
    const QSharedPointer<ipcInfo> item = list;
    list->firePointWidth = 1;
    list->firePointHeight = 1;
    // Calculates through one pointer and reads the result through the other, as two holders of the
    // same camera do.
    ThermalRangeCalculator::instance()->calculate(item);
    QCOMPARE_NEAR(list->fireDistance, 133.333);
    QVERIFY(ThermalRangeCalculator::instance() == ThermalRangeCalculator::instance());

    ThermalRangeCalculator::instance()->calculate(QSharedPointer<ipcInfo>()); // no camera: ignored
}

void tst_ThermalCalculator::metaTypesRegisteredByName()
{
    // Looking a type up by its name works only after this registration, so it has to come first.
    ipcInfo::registerMetaTypes();
    QVERIFY(QMetaType::type("ipcInfo") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("QSharedPointer<ipcInfo>") != QMetaType::UnknownType);

    const QVariant v = QVariant::fromValue(wideLensCamera());
    QVERIFY(v.canConvert<ipcInfo>());
    QCOMPARE(v.value<ipcInfo>().model, QStringLiteral("256*192@3.2mm"));

    const QSharedPointer<ipcInfo> shared(new ipcInfo);
    // The variant hands back the same object rather than a copy of the record, unlike a variant
    // that holds ipcInfo itself.
    QCOMPARE(QVariant::fromValue(shared).value<QSharedPointer<ipcInfo>>().data(), shared.data());
}

// Each range is target size x distance per metre and pixel / pixels required. For a person on the
// 3.2 mm lens that is sqrt(0.9) x 266.667 = 252.98, divided by 2, 7.5 and 15. Vehicles use
// sqrt(5.6) with 1.5, 6.5 and 12.5.
void tst_ThermalCalculator::standardTargetRanges_data()
{
    QTest::addColumn<bool>("tele");
    QTest::addColumn<int>("detectionTarget");
    QTest::addColumn<double>("detection");
    QTest::addColumn<double>("recognition");
    QTest::addColumn<double>("identification");

    QTest::newRow("3.2 mm human") << false << 0 << 126.491 << 33.731 << 16.865;
    QTest::newRow("3.2 mm vehicle") << false << 1 << 420.699 << 97.084 << 50.484;
    QTest::newRow("3.2 mm vehicle, any non-zero value") << false << 7 << 420.699 << 97.084 << 50.484;
    QTest::newRow("7 mm human") << true << 0 << 276.699 << 73.786 << 36.893;
    QTest::newRow("7 mm vehicle") << true << 1 << 920.279 << 212.372 << 110.433;
}

void tst_ThermalCalculator::standardTargetRanges()
{
    QFETCH(bool, tele);
    QFETCH(int, detectionTarget);
    ipcInfo c = tele ? teleLensCamera() : wideLensCamera();
    c.detectionTarget = detectionTarget;
    // The standard-target figures are filled in every mode.
    c.mode = 0;
    ThermalRangeCalculator::calculate(c);
    QFETCH(double, detection);
    QFETCH(double, recognition);
    QFETCH(double, identification);
    QCOMPARE_NEAR(c.detectionDistance, detection);
    QCOMPARE_NEAR(c.recognitionDistance, recognition);
    QCOMPARE_NEAR(c.identificationDistance, identification);
}

void tst_ThermalCalculator::fireAndSizedTargetRanges_data()
{
    QTest::addColumn<bool>("tele");
    QTest::addColumn<double>("fireW");
    QTest::addColumn<double>("fireH");
    QTest::addColumn<double>("targetW");
    QTest::addColumn<double>("targetH");
    QTest::addColumn<double>("fire");
    QTest::addColumn<double>("target");

    // With equal sides the width's criterion applies: 266.667 / 11.5 = 23.188. The fire range is
    // 266.667 / 2 = 133.333.
    QTest::newRow("3.2 mm, 1x1 fire, 1x1 target sized by width")
        << false << 1.0 << 1.0 << 1.0 << 1.0 << 133.333 << 23.188;
    // The smaller side of the fire counts, so 2 x 1 gives the same range as 1 x 1. For the target
    // it is the larger side: 1.8 x 266.667 / 22 = 21.818.
    QTest::newRow("3.2 mm, smaller fire side decides, tall target by height")
        << false << 2.0 << 1.0 << 0.5 << 1.8 << 133.333 << 21.818;
    QTest::newRow("7 mm, 1x1 fire, 1x1 target") << true << 1.0 << 1.0 << 1.0 << 1.0 << 388.889 << 58.333;
    // The tele lens has criteria of its own: 583.333 / 1.5 = 388.889 for the fire and 1.8 x
    // 583.333 / 7.5 = 140 for the target's height.
    QTest::newRow("7 mm, tall target by height") << true << 1.0 << 3.0 << 0.5 << 1.8 << 388.889 << 140.0;
}

void tst_ThermalCalculator::fireAndSizedTargetRanges()
{
    QFETCH(bool, tele);
    QFETCH(double, fireW);
    QFETCH(double, fireH);
    QFETCH(double, targetW);
    QFETCH(double, targetH);
    QFETCH(double, fire);
    QFETCH(double, target);
    ipcInfo c = tele ? teleLensCamera() : wideLensCamera();
    c.firePointWidth = fireW;
    c.firePointHeight = fireH;
    c.targetWidth = targetW;
    c.targetHeight = targetH;
    ThermalRangeCalculator::calculate(c);
    QCOMPARE_NEAR(c.fireDistance, fire);
    QCOMPARE_NEAR(c.targetDistance, target);
}

void tst_ThermalCalculator::coverageGeometry_data()
{
    QTest::addColumn<double>("pitch");
    QTest::addColumn<double>("blind");
    QTest::addColumn<double>("coverage");
    QTest::addColumn<double>("pixelsPerMetre");

    // Sized target 0.5 m x 1.8 m on the 3.2 mm lens: working distance 21.818 m.
    // Half the vertical field is 21.1 degrees.
    QTest::newRow("upper edge above horizon: working distance") << 10.0 << 4.1443 << 21.818 << 11.0336;
    // The upper edge is exactly level here, where a geometric distance would divide by tan(0).
    QTest::newRow("pitch equal to half field: working distance") << 21.1 << 2.5 / std::tan(42.2 * M_PI / 180) << 21.818 << 11.0336;
    // The upper edge, 3.9 degrees down, reaches the ground at about 36.7 m. That is beyond the
    // working distance, so the shorter one is taken.
    QTest::newRow("geometric edge farther: working distance") << 25.0 << 2.4058 << 21.818 << 11.0336;
    // Now 2.5 / tan(8.9 degrees) = 15.9647 is the shorter. Pixels per metre follow from the width
    // of the view there: 256 / (2 x 15.9647 x tan(28 degrees)) = 15.0791.
    QTest::newRow("geometric edge nearer: geometric") << 30.0 << 2.0172 << 15.9647 << 15.0791;
    // The lower edge is at 101.1 degrees, behind the foot of the mast, so the ground is seen from
    // the mast onwards.
    QTest::newRow("lower edge past vertical: no blind zone") << 80.0 << 0.0 << 1.5081 << 159.627;
}

void tst_ThermalCalculator::coverageGeometry()
{
    QFETCH(double, pitch);
    QFETCH(double, blind);
    QFETCH(double, coverage);
    QFETCH(double, pixelsPerMetre);
    ipcInfo c = wideLensCamera();
    // In this mode the sized target gives the working distance. The fire fields stay 0 and play no
    // part.
    c.mode = 2;
    c.targetWidth = 0.5;
    c.targetHeight = 1.8;
    c.pitchAngle = pitch;
    ThermalRangeCalculator::calculate(c);
    QCOMPARE_NEAR(c.blindDistance, blind);
    QCOMPARE_NEAR(c.coverageDistance, coverage);
    QCOMPARE_NEAR(c.pixelsPerMetre, pixelsPerMetre);
}

void tst_ThermalCalculator::modeChoosesWorkingDistance()
{
    // The panel leaves 0.5 m x 1.8 m in the target fields in fire mode; the
    // fire range must still be the one that bounds the coverage.
    ipcInfo c = wideLensCamera();
    c.firePointWidth = 1;
    c.firePointHeight = 1;
    c.targetWidth = 0.5;
    c.targetHeight = 1.8;

    c.mode = 0;
    ThermalRangeCalculator::calculate(c);
    QCOMPARE_NEAR(c.coverageDistance, 133.333);
    QCOMPARE_NEAR(c.pixelsPerMetre, 1.8055);

    // Both other modes take the sized target's range, although the fire fields are still filled.
    for (int mode : { 1, 2 }) {
        c.mode = mode;
        ThermalRangeCalculator::calculate(c);
        QCOMPARE_NEAR(c.coverageDistance, 21.818);
    }
}

void tst_ThermalCalculator::otherLensTakesDefaultCriteria()
{
    // A record without criteria of its own and a lens the first catalogue
    // did not have: the Johnson criteria, so any lens gives real figures.
    ipcInfo c = wideLensCamera();
    c.focalLength = 5.0;
    c.firePointWidth = c.firePointHeight = 1;
    c.targetWidth = 0.5;
    c.targetHeight = 1.8;
    c.mode = 0;
    ThermalRangeCalculator::calculate(c);
    // 416.667 for this lens, so the fire range is 208.333 and the target range 93.75. The divisors
    // 2, 8 and 12.8 are the default criteria the test expects.
    const double v = 5.0 / 12 * 1000; // metres per metre of target and pixel
    QCOMPARE_NEAR(c.fireDistance, 1.0 * v / 2.0);
    QCOMPARE_NEAR(c.targetDistance, 1.8 * v / 8.0);
    QCOMPARE_NEAR(c.detectionDistance, std::sqrt(0.9) * v / 2.0);
    QCOMPARE_NEAR(c.recognitionDistance, std::sqrt(0.9) * v / 8.0);
    QCOMPARE_NEAR(c.identificationDistance, std::sqrt(0.9) * v / 12.8);
    QCOMPARE_NEAR(c.coverageDistance, c.fireDistance);
    QVERIFY(c.pixelsPerMetre > 0);
}

void tst_ThermalCalculator::recordCriteriaDecide_data()
{
    QTest::addColumn<int>("criterion");
    QTest::addColumn<int>("detectionTarget");
    QTest::addColumn<int>("field"); // index into computedFields
    QTest::addColumn<double>("size");

    const double person = std::sqrt(0.9);
    const double vehicle = std::sqrt(5.6);
    QTest::newRow("person D") << 0 << 0 << 4 << person;
    QTest::newRow("person R") << 1 << 0 << 5 << person;
    QTest::newRow("person I") << 2 << 0 << 6 << person;
    QTest::newRow("vehicle D") << 3 << 1 << 4 << vehicle;
    QTest::newRow("vehicle R") << 4 << 1 << 5 << vehicle;
    QTest::newRow("vehicle I") << 5 << 1 << 6 << vehicle;
    QTest::newRow("fire, smaller side") << 6 << 0 << 2 << 0.8;
    // The size is only a placeholder, because the test body sets it to the width it uses for this
    // row.
    QTest::newRow("target, width the larger") << 7 << 0 << 3 << 0.0;
    QTest::newRow("target, height the larger") << 8 << 0 << 3 << 1.8;
}

void tst_ThermalCalculator::recordCriteriaDecide()
{
    QFETCH(int, criterion);
    QFETCH(int, detectionTarget);
    QFETCH(int, field);
    QFETCH(double, size);

    // A 17 µm 25 mm model whose criteria are all different, so a figure
    // taken from the wrong criterion shows.
    ipcInfo c = wideLensCamera();
    c.pixelSize = 17;
    c.focalLength = 25;
    // Runs from 1.0 for criterion 0 to 7.0 for criterion 8. The fire row, for example, expects 0.8
    // x 25 / 17 / 5.5 x 1000, about 213.9 m.
    for (int i = 0; i < ThermalCriteria::Count; ++i)
        c.criteria.setValue(i, 1.0 + i * 0.75);
    c.detectionTarget = detectionTarget;
    c.firePointWidth = 1.2;
    c.firePointHeight = 0.8;
    // Only criterion 7 needs the width to be the larger side. In the other rows the height is
    // larger, so criterion 8 would decide the target range.
    c.targetWidth = criterion == 7 ? 2.5 : 0.5;
    c.targetHeight = criterion == 7 ? 1.0 : 1.8;
    if (criterion == 7)
        size = 2.5;
    ThermalRangeCalculator::calculate(c);
    const double expected = size * 25.0 / 17.0 / (1.0 + criterion * 0.75) * 1000.0;
    QCOMPARE_NEAR(computedFields(c).at(field), expected);

    // No pixels asked for: no range, not a division by zero.
    c.criteria.setValue(criterion, 0);
    ThermalRangeCalculator::calculate(c);
    QCOMPARE(computedFields(c).at(field), 0.0);
}

void tst_ThermalCalculator::firstCatalogueCriteriaExplicit()
{
    // The criteria the first two lenses are computed with when a record
    // names none are the same figures once written into the record.
    for (const ipcInfo &base : {wideLensCamera(), teleLensCamera()}) {
        for (int mode : {0, 1, 2}) {
            ipcInfo implicit = base;
            implicit.mode = mode;
            implicit.firePointWidth = implicit.firePointHeight = 1;
            implicit.targetWidth = 0.5;
            implicit.targetHeight = 1.8;
            // Copied after all inputs are set, so the two records differ in nothing but the
            // criteria.
            ipcInfo explicitly = implicit;
            explicitly.criteria = ThermalCriteria::forLens(base.focalLength);
            QCOMPARE(computedFields(calculated(explicitly)), computedFields(calculated(implicit)));
        }
    }
}

void tst_ThermalCalculator::degenerateRecordsStayFinite_data()
{
    // A record can serve as a test column because ipcInfo is declared as a metatype.
    QTest::addColumn<ipcInfo>("camera");
    QTest::addColumn<double>("coverage");

    ipcInfo c = wideLensCamera();
    c.firePointWidth = c.firePointHeight = 1;
    // The expected coverage is 0 where no range can be worked out, and the full fire range of
    // 133.333 where only the geometry fails.
    QTest::newRow("new record") << ipcInfo() << 0.0;

    ipcInfo noPitch = c;
    noPitch.pixelSize = 0;
    QTest::newRow("pixel size 0") << noPitch << 0.0;

    ipcInfo noLens = c;
    noLens.focalLength = 0;
    QTest::newRow("focal length 0") << noLens << 0.0;

    ipcInfo noResolution = c;
    noResolution.resolutionWidth = 0;
    // The resolution enters only the pixels per metre; the ranges depend on pixel size and lens.
    QTest::newRow("resolution 0") << noResolution << 133.333;

    ipcInfo noField = c;
    noField.horizontalFov = 0;
    noField.verticalFov = 0;
    noField.pitchAngle = 0;
    // The view has no width at any distance, so pixels per metre would divide by zero unless that
    // is caught.
    QTest::newRow("zero fields, level: zero width") << noField << 133.333;

    ipcInfo upward = c;
    upward.pitchAngle = -30;
    // Even the lower edge points 8.9 degrees above the horizon, so neither edge meets the ground.
    QTest::newRow("looking upward") << upward << 133.333;

    ipcInfo behind = c;
    behind.pitchAngle = 120;
    // The upper edge is at 98.9 degrees, past the vertical, so no ground lies in front of the
    // camera.
    QTest::newRow("tilted over backwards") << behind << 0.0;

    ipcInfo wideOpen = c;
    wideOpen.horizontalFov = 180;
    wideOpen.verticalFov = 180;
    // Half of 180 degrees is 90, where the tangent has no usable value.
    QTest::newRow("half-space fields") << wideOpen << 133.333;

    ipcInfo huge = c;
    huge.installHeight = 1e308;
    huge.pitchAngle = 30;
    // 1e308 / tan(8.9 degrees) is larger than a double can hold. The infinite edge must lose to
    // the working distance and not reach the result.
    QTest::newRow("overflowing height") << huge << 133.333;
}

void tst_ThermalCalculator::degenerateRecordsStayFinite()
{
    QFETCH(ipcInfo, camera);
    QFETCH(double, coverage);
    ThermalRangeCalculator::calculate(camera);
    // Goes through all eight results, as an infinite or undefined value in one of them need not
    // show in the coverage.
    for (double v : computedFields(camera))
        QVERIFY2(std::isfinite(v), QByteArray::number(v));
    QVERIFY(camera.pixelsPerMetre >= 0);
    QCOMPARE_NEAR(camera.coverageDistance, coverage);
}

// Runs without a GUI application, since nothing here opens a window; QColor works without one.
QTEST_GUILESS_MAIN(tst_ThermalCalculator)
#include "tst_thermalcalculator.moc"
