// SPDX-License-Identifier: GPL-3.0-or-later
#include "LanguageTable.h"
#include "PlanFixture.h"
#include "PlanModel.h"
#include "PlanReader.h"
#include "PlanWriter.h"
#include "ThermalRangeCalculator.h"
#include "ThermalReportData.h"

#include <QTemporaryDir>
#include <QtTest>

// The thermal report's data taken from a plan read from its file into the
// plan's model, with no window built: cameras, where they stand in metres,
// their current figures and the job.
class tst_ThermalReportData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void takenFromAPlanRead();
};

void tst_ThermalReportData::initTestCase()
{
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    QVERIFY(LanguageTable::count() > 300);
}

void tst_ThermalReportData::takenFromAPlanRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.camplan"));
    PlanData saved = PlanFixture::plan();
    saved.job.projectName = QStringLiteral("Depot north");
    QVERIFY(PlanWriter::write(saved, path));
    const PlanReader::Result read = PlanReader::read(path, 0);
    QVERIFY2(read.ok(), qPrintable(read.detail));
    PlanModel plan;
    read.plan.toModel(&plan);

    ThermalReportData data;
    data.takePlan(plan, plan.picturePosition());
    QCOMPARE(data.cameras.size(), 2);
    QCOMPARE(data.metresPerPixel, 0.0625);
    QCOMPARE(data.job.projectName, QStringLiteral("Depot north"));
    // Camera 1 stands at (10.5, -20.25), the picture's corner at (-160, -120):
    // (170.5, 99.75) units of 0.0625 m.
    QCOMPARE(data.positions.size(), 2);
    QCOMPARE(data.positions.at(0), QPointF(10.65625, 6.234375));
    // The figures are the current ones, though the file kept none.
    ipcInfo expected = PlanFixture::camera(1);
    ThermalRangeCalculator::calculate(expected);
    QVERIFY(expected.detectionDistance > 0);
    QCOMPARE(data.cameras.at(0)->detectionDistance, expected.detectionDistance);
    QCOMPARE(data.cameraTexts().size(), 2 * ThermalReportData::headerTexts().size());
    QVERIFY(data.cameraTexts().at(0).contains(expected.name));
}

QTEST_GUILESS_MAIN(tst_ThermalReportData)
#include "tst_thermalreportdata.moc"
