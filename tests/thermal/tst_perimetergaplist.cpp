// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientBaseComboBox.h"
#include "KXClientBaseLabel.h"
#include "KXClientBaseTableView.h"
#include "KXClientIconPushBtn.h"
#include "LanguageTable.h"
#include "PerimeterGapList.h"
#include "PerimeterGapModel.h"
#include "PerimeterOverlay.h"
#include "PlanModel.h"
#include "ThermalCameraRecord.h"
#include "ThermalGraphicsView.h"
#include "thermalIPCinstallWidget.h"

#include <QLayout>
#include <QtTest>

// The gap list under the plan: one row per uncovered stretch of a
// perimeter at the level chosen, as the user reads it; it follows the plan,
// and a click on a row centres the plan on that gap.
class tst_PerimeterGapList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rowsAsShown();
    void followsThePlan();
    void clickCentresThePlan();
    void hiddenWithoutPerimeter();
    void unnamedPerimetersOfEveryKind();
    void headerFitsItsWidth_data();
    void headerFitsItsWidth();

private:
    QStringList rowTexts(int row) const;
    void clickRow(int row);

    std::unique_ptr<thermalIPCinstallWidget> m_page;
    PlanId m_fence = NoPlanId;
    PlanId m_camera = NoPlanId;
};

void tst_PerimeterGapList::initTestCase()
{
    LanguageTable::release();
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
}

void tst_PerimeterGapList::init()
{
    m_page = std::make_unique<thermalIPCinstallWidget>();
    m_page->resize(1400, 900);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    PlanModel *model = m_page->planModel();
    PlanScale scale;
    scale.metresPerPixel = 0.1;
    scale.set = true;
    model->setScale(scale);
    // A 200 m fence; one camera at its start looking along it.
    PlanShape fence = PlanShape::makeLine(QLineF(0, 0, 2000, 0));
    fence.marks.perimeter = true;
    fence.marks.name = QStringLiteral("North fence");
    m_fence = model->addShape(fence);
    PlanCamera c;
    c.info = *thermalCameraRecord(false);
    c.info.mode = 1;
    c.info.installHeight = 6.0;
    c.info.pitchAngle = 10.0;
    c.position = QPointF(0, 0);
    m_camera = model->addCamera(c);
    m_page->view()->perimeterOverlay()->refresh();
}

void tst_PerimeterGapList::cleanup()
{
    m_page.reset();
}

QStringList tst_PerimeterGapList::rowTexts(int row) const
{
    QStringList texts;
    const QAbstractItemModel *model = m_page->gapList()->table()->model();
    for (int column = 0; column < model->columnCount(); ++column)
        texts << model->index(row, column).data().toString();
    return texts;
}

void tst_PerimeterGapList::clickRow(int row)
{
    KXClientBaseTableView *table = m_page->gapList()->table();
    const QRect cell = table->visualRect(table->model()->index(row, 0));
    QVERIFY(cell.isValid());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

void tst_PerimeterGapList::rowsAsShown()
{
    PerimeterGapList *list = m_page->gapList();
    QVERIFY(list->isVisible());
    const QAbstractItemModel *model = list->table()->model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Perimeter"));
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("From, m"));
    // At detection: the blind zone under the camera, then beyond its reach.
    QCOMPARE(model->rowCount(), 2);
    const PerimeterCheck::Gap &blind = m_page->view()->perimeterOverlay()->check().lines()[0].level(
        VisibilityLevel::Detection).gaps[0];
    QCOMPARE(rowTexts(0), (QStringList{QStringLiteral("North fence"), QStringLiteral("Detection"),
                                       QStringLiteral("0.0"), QString::number(blind.end, 'f', 1),
                                       QStringLiteral("in the blind zone under a camera")}));
    QCOMPARE(rowTexts(1).last(), QStringLiteral("out of range"));
    QCOMPARE(rowTexts(1).at(3), QStringLiteral("200.0"));
    QCOMPARE(list->summary()->text(), QStringLiteral("Gaps: 2"));

    // The sized target is not what this camera is set for: no rows, and the
    // list says so rather than showing an empty table without a word.
    list->levelBox()->setCurrentIndex(levelIndex(VisibilityLevel::SizedTarget));
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(list->summary()->text(), QStringLiteral("No gaps at this level"));
    list->levelBox()->setCurrentIndex(levelIndex(VisibilityLevel::Identification));
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(rowTexts(0).at(1), QStringLiteral("Identification"));
    QVERIFY(rowTexts(1).at(2).toDouble() < 100.0);

    // Another language: headers, levels and reasons follow.
    LanguageTable::release();
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/RUS.xml"));
    m_page->retranslateUi();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), LanguageTable::text(551));
    QCOMPARE(rowTexts(1).last(), LanguageTable::text(563));
    QCOMPARE(list->levelBox()->currentText(), LanguageTable::text(461));
    LanguageTable::release();
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    m_page->retranslateUi();
}

void tst_PerimeterGapList::followsThePlan()
{
    PerimeterGapList *list = m_page->gapList();
    PlanModel *model = m_page->planModel();
    // A second camera at the far end looking back closes the gap beyond the
    // first camera's reach, and watches its blind zone: the list follows
    // a moment later without being asked.
    PlanCamera back;
    back.info = *thermalCameraRecord(false);
    back.info.mode = 1;
    back.info.installHeight = 6.0;
    back.info.pitchAngle = 10.0;
    back.info.horizontalAngle = 180.0;
    back.position = QPointF(1100, 0);
    model->addCamera(back);
    QTRY_VERIFY(list->model()->rowCount() != 2 || rowTexts(1).at(3) != QStringLiteral("200.0"));
    // The fence is renamed: the rows take the new name.
    CoverageMarks marks = model->shape(m_fence).marks;
    marks.name = QStringLiteral("Gate side");
    model->setShapeMarks(m_fence, marks);
    QTRY_COMPARE(rowTexts(0).at(0), QStringLiteral("Gate side"));
    // No camera at all: nothing reaches detection, so there is nothing to
    // list; the drawing shows the whole line red.
    model->removeItem(m_camera);
    model->removeItem(model->cameraIds().constFirst());
    QTRY_COMPARE(list->model()->rowCount(), 0);
    QVERIFY(list->isVisible());
}

void tst_PerimeterGapList::clickCentresThePlan()
{
    ThermalGraphicsView *view = m_page->view();
    PerimeterGapList *list = m_page->gapList();
    view->centerOn(QPointF(-3000, -3000));
    clickRow(1);
    const QPointF expected = list->model()->row(1).centre;
    // Halfway between the end of the detection reach and the end of the fence.
    QVERIFY(expected.x() > 1000 && expected.x() < 2000);
    QCOMPARE(expected.y(), 0.0);
    const QPointF centre = view->mapToScene(view->viewport()->rect().center());
    QVERIFY2(QLineF(centre, expected).length() < 2.0 * view->transform().inverted().m11() + 1.0,
             qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
    // The place button works on the perimeter of the gap clicked last.
    QCOMPARE(list->chosenPerimeter(), m_fence);
}

void tst_PerimeterGapList::hiddenWithoutPerimeter()
{
    PlanModel *model = m_page->planModel();
    CoverageMarks marks = model->shape(m_fence).marks;
    marks.perimeter = false;
    model->setShapeMarks(m_fence, marks);
    QTRY_VERIFY(!m_page->gapList()->isVisible());
    QCOMPARE(m_page->gapList()->model()->rowCount(), 0);
    marks.perimeter = true;
    model->setShapeMarks(m_fence, marks);
    QTRY_VERIFY(m_page->gapList()->isVisible());
}

// Fences the user did not name are told apart by their place among the
// perimeters, a line, a polygon and a polyline alike.
void tst_PerimeterGapList::unnamedPerimetersOfEveryKind()
{
    PlanModel *model = m_page->planModel();
    CoverageMarks unnamed;
    unnamed.perimeter = true;
    PlanShape yard = PlanShape::makePolygon(
        QPolygonF(QVector<QPointF>{QPointF(0, 500), QPointF(300, 500), QPointF(300, 800)}));
    yard.marks = unnamed;
    model->addShape(yard);
    PlanShape run = PlanShape::makePolyline(
        QPolygonF(QVector<QPointF>{QPointF(0, 1000), QPointF(400, 1000), QPointF(400, 1300), QPointF(900, 1300)}));
    run.marks = unnamed;
    const PlanId runId = model->addShape(run);
    QTRY_COMPARE(int(m_page->gapList()->model()->perimeters().size()), 3);
    const auto &perimeters = m_page->gapList()->model()->perimeters();
    QCOMPARE(perimeters[0].second, QStringLiteral("North fence"));
    QCOMPARE(perimeters[1].second, QStringLiteral("Perimeter 2"));
    QCOMPARE(perimeters[2].second, QStringLiteral("Perimeter 3"));
    QCOMPARE(perimeters[2].first, runId);
}

QTEST_MAIN(tst_PerimeterGapList)
#include "tst_perimetergaplist.moc"

void tst_PerimeterGapList::headerFitsItsWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("titleAbove");
    QTest::newRow("wide") << 1400 << false;
    QTest::newRow("narrow") << 620 << true;
}

// Every text of the strip's header is whole and nothing in it stands on
// anything else, however narrow the strip: the title moves to a line of its
// own when the controls need the room.
void tst_PerimeterGapList::headerFitsItsWidth()
{
    QFETCH(int, width);
    QFETCH(bool, titleAbove);
    PerimeterGapList *list = m_page->gapList();
    list->setFixedWidth(width);
    QCoreApplication::processEvents();
    QTRY_COMPARE(list->titleOnOwnLine(), titleAbove);
    QTRY_VERIFY(list->layout()->geometry().width() == width);
    QCoreApplication::processEvents();

    QVector<QRect> rects;
    for (KXClientBaseLabel *label : list->findChildren<KXClientBaseLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()), qPrintable(label->text()));
        rects << label->geometry();
    }
    rects << list->levelBox()->geometry() << list->placeButton()->geometry();
    for (const QRect &r : rects)
        QVERIFY(list->rect().contains(r));
    for (int i = 0; i < rects.size(); ++i)
        for (int j = i + 1; j < rects.size(); ++j)
            QVERIFY2(!rects[i].intersects(rects[j]), qPrintable(QStringLiteral("%1 / %2").arg(i).arg(j)));
}
