// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientIconPushBtn.h"
#include "KXClientMsgPopup.h"
#include "LanguageTable.h"
#include "PlanModel.h"
#include "ThermalGraphicsScene.h"
#include "ThermalGraphicsView.h"
#include "colorSelectedWidget.h"
#include "colorSettingWidget.h"
#include "customPixmapItem.h"
#include "ipcCoverageItem.h"
#include "ipcGraphicsItem.h"
#include "ipcInfo.h"
#include "ipcListModel.h"
#include "lineGraphicsItem.h"
#include "polygonAssistedDrawingItem.h"
#include "polygonGraphicsItem.h"
#include "scaleSettingWidget.h"
#include "thermalIPCinstallWidget.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

#include "ViewDrag.h"

namespace {

using Record = QSharedPointer<ipcInfo>;

QString number(qreal v)
{
    return QString::number(v, 'g', 10);
}

QString point(const QPointF &p)
{
    return number(p.x()) + QLatin1Char(',') + number(p.y());
}

// Everything of the plan a user can see or that a save would keep, one
// line per item in plan order, so that a comparison names what differs.
QStringList planState(const thermalIPCinstallWidget &page)
{
    const ThermalGraphicsView *v = page.view();
    QStringList state;
    state << QStringLiteral("scale %1 notSet %2").arg(number(page.planModel()->metresPerPixel())).arg(!page.planModel()->scale().set);
    const QGraphicsPixmapItem *picture = v->backgroundItem();
    state << QStringLiteral("picture %1 %2 %3x%4 grid %5")
                 .arg(picture->isVisible())
                 .arg(point(picture->pos()))
                 .arg(picture->pixmap().width())
                 .arg(picture->pixmap().height())
                 .arg(v->planScene()->gridVisible());
    for (GraphicsItemBase *item : v->items()) {
        if (auto *camera = dynamic_cast<ipcGraphicsItem *>(item)) {
            const ipcInfo &c = *camera->info();
            state << QStringLiteral("camera %1 #%2 at %3 turned %4 angle %5 flip %6 height %7 mode %8 "
                                    "colours %9 %10 %11 %12 %13 reach %14 %15 %16 scene %17")
                         .arg(c.name)
                         .arg(c.number)
                         .arg(point(camera->pos()))
                         .arg(number(camera->rotation()))
                         .arg(number(c.horizontalAngle))
                         .arg(number(camera->textFlip()))
                         .arg(number(c.installHeight))
                         .arg(c.mode)
                         .arg(c.targetColor.name(), c.fireColor.name(), c.detectionColor.name(),
                              c.recognitionColor.name(), c.identificationColor.name())
                         .arg(number(c.blindDistance))
                         .arg(number(c.coverageDistance))
                         .arg(number(c.fireDistance))
                         .arg(camera->scene() == v->scene());
        } else if (auto *line = dynamic_cast<lineGraphicsItem *>(item)) {
            state << QStringLiteral("line %1 to %2 label %3 scene %4")
                         .arg(point(line->sceneLine().p1()), point(line->sceneLine().p2()),
                              line->lengthLabel()->text())
                         .arg(line->scene() == v->scene());
        } else if (auto *polygon = dynamic_cast<polygonGraphicsItem *>(item)) {
            QStringList corners;
            for (const QPointF &p : polygon->scenePolygon())
                corners << point(p);
            QStringList labels;
            for (QGraphicsSimpleTextItem *label : polygon->edgeLabels())
                labels << label->text();
            state << QStringLiteral("polygon %1 at %2 labels %3 scene %4")
                         .arg(corners.join(QLatin1Char(' ')), point(polygon->pos()),
                              labels.join(QLatin1Char('|')))
                         .arg(polygon->scene() == v->scene());
        } else if (auto *icon = dynamic_cast<customPixmapItem *>(item)) {
            state << QStringLiteral("icon %1 at %2 scene %3")
                         .arg(icon->kind())
                         .arg(point(icon->pos()))
                         .arg(icon->scene() == v->scene());
        }
    }
    const ipcListModel *list = page.listModel();
    for (int row = 0; row < list->rowCount(); ++row)
        state << QStringLiteral("row %1").arg(list->index(row).data().toString());
    return state;
}

// The edits a user makes on the plan, each through the mouse, the keys or
// the page's own controls.
enum Edit {
    AddCamera,
    AddLine,
    AddPolygon,
    AddIcon,
    DeleteCameraByButton,
    DeleteCameraFromList,
    DeleteLineByKey,
    DeletePolygonByButton,
    DeleteIconByKey,
    MoveCamera,
    RotateCamera,
    MoveLine,
    MoveLineEnd,
    MovePolygon,
    MovePolygonVertex,
    MoveIcon,
    LoadPicture,
    ReplacePicture,
    Calibrate,
    ChangeColour,
};

void click(QWidget *viewport, const QPoint &at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(viewport, button, Qt::NoModifier, at);
    QTest::mouseRelease(viewport, button, Qt::NoModifier, at);
}

// The mouse moved with no button held.
void hover(QWidget *viewport, const QPoint &to)
{
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

// A drag in viewport pixels, in several steps as a hand makes it.
void drag(QWidget *viewport, const QPoint &from, const QPoint &to)
{
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 4; ++step)
        ViewDrag::dragMove(viewport, from + (to - from) * step / 4);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
}

} // namespace

class tst_PlanUndo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void eachEditIsOneStep_data();
    void eachEditIsOneStep();
    void deletedCameraComesBackWithItsRecord();
    void escapeLeavesTheTool_data();
    void escapeLeavesTheTool();
    void undoWhileDrawingTakesBackPoints_data();
    void undoWhileDrawingTakesBackPoints();
    void shapeFinishedAfterTakingBackAPoint();
    void deleteKeyTakesTheSelectedItem();
    void itemsOutliveNoOwner();

private:
    // Two cameras, a line, a polygon and a car on a calibrated plan.
    void buildPlan();
    void perform(Edit edit);
    // A right click on the item, then the delete button.
    void deleteByButton(GraphicsItemBase *item);
    QPoint at(const QPointF &scenePoint) const { return m_page->view()->mapFromScene(scenePoint); }
    QPoint at(const QGraphicsItem *item) const { return at(item->sceneBoundingRect().center()); }
    ipcGraphicsItem *cameraAt(int index) const;
    template <typename T>
    T *first() const;
    QString writePicture(const QString &name, const QSize &size, const QColor &colour);

    std::unique_ptr<thermalIPCinstallWidget> m_page;
    QTemporaryDir m_dir;
};

void tst_PlanUndo::initTestCase()
{
    LanguageTable::release();
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    QVERIFY(m_dir.isValid());
}

void tst_PlanUndo::init()
{
    m_page = std::make_unique<thermalIPCinstallWidget>(nullptr);
    m_page->resize(1000, 640);
    m_page->SetScale(1.0);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void tst_PlanUndo::cleanup()
{
    m_page.reset();
    KXClientMsgPopup::Instance()->ClosePopup();
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void tst_PlanUndo::cleanupTestCase()
{
    LanguageTable::release();
}

QString tst_PlanUndo::writePicture(const QString &name, const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = m_dir.filePath(name);
    return image.save(path) ? path : QString();
}

ipcGraphicsItem *tst_PlanUndo::cameraAt(int index) const
{
    int seen = 0;
    for (GraphicsItemBase *item : m_page->view()->items()) {
        if (item->isIpc && seen++ == index)
            return static_cast<ipcGraphicsItem *>(item);
    }
    return nullptr;
}

template <typename T>
T *tst_PlanUndo::first() const
{
    for (GraphicsItemBase *item : m_page->view()->items()) {
        if (auto *found = dynamic_cast<T *>(item))
            return found;
    }
    return nullptr;
}

void tst_PlanUndo::buildPlan()
{
    ThermalGraphicsView *v = m_page->view();
    QWidget *vp = v->viewport();
    // Calibrated on a line of 20 scene units: 0.5 m each.
    v->scaleLine()->setLine(QPointF(0, 0), QPointF(20, 0));
    v->scaleChangeSlot(10.0);
    QCOMPARE(m_page->planModel()->metresPerPixel(), 0.5);

    m_page->addIpc();
    m_page->addIpc();
    QCOMPARE(m_page->listModel()->rowCount(), 2);
    // Apart, so that each icon can be taken on its own.
    m_page->planModel()->setCameraPosition(cameraAt(0)->planId, v->mapToScene(QPoint(200, 160)));
    m_page->planModel()->setCameraPosition(cameraAt(1)->planId, v->mapToScene(QPoint(200, 420)));

    v->operationSlot(ThermalGraphicsView::OpLine);
    click(vp, QPoint(420, 120));
    click(vp, QPoint(620, 120));
    v->operationSlot(ThermalGraphicsView::OpPolygon);
    for (const QPoint &corner : { QPoint(420, 300), QPoint(580, 300), QPoint(580, 460), QPoint(420, 460) })
        click(vp, corner);
    click(vp, QPoint(420, 300));
    v->operationSlot(ThermalGraphicsView::OpCar);
    click(vp, QPoint(760, 220));

    QVERIFY(first<lineGraphicsItem>());
    QVERIFY(first<polygonGraphicsItem>());
    QVERIFY(first<customPixmapItem>());
    QCOMPARE(v->items().size(), 5);
    QCOMPARE(v->mouseState(), int(ThermalGraphicsView::StateIdle));
}

void tst_PlanUndo::perform(Edit edit)
{
    ThermalGraphicsView *v = m_page->view();
    QWidget *vp = v->viewport();
    switch (edit) {
    case AddCamera:
        m_page->findChild<QPushButton *>(QStringLiteral("m_btnAdd"))->click();
        break;
    case AddLine:
        v->operationSlot(ThermalGraphicsView::OpLine);
        click(vp, QPoint(420, 560));
        click(vp, QPoint(640, 580));
        break;
    case AddPolygon:
        v->operationSlot(ThermalGraphicsView::OpPolygon);
        for (const QPoint &corner : { QPoint(700, 340), QPoint(860, 360), QPoint(820, 520) })
            click(vp, corner);
        click(vp, QPoint(700, 340));
        break;
    case AddIcon:
        v->operationSlot(ThermalGraphicsView::OpPerson);
        click(vp, QPoint(880, 140));
        break;
    case DeleteCameraByButton:
        click(vp, at(cameraAt(0)->cameraIcon()), Qt::RightButton);
        v->deleteButton()->click();
        break;
    case DeleteCameraFromList:
        v->removeIpc(cameraAt(0)->info());
        break;
    case DeleteLineByKey:
        click(vp, at(first<lineGraphicsItem>()->sceneLine().center()));
        QTest::keyClick(v, Qt::Key_Delete);
        break;
    case DeletePolygonByButton:
        click(vp, QPoint(500, 380), Qt::RightButton);
        v->deleteButton()->click();
        break;
    case DeleteIconByKey:
        click(vp, QPoint(760, 220));
        QTest::keyClick(v, Qt::Key_Delete);
        break;
    case MoveCamera:
        drag(vp, at(cameraAt(0)->cameraIcon()), QPoint(300, 220));
        break;
    case RotateCamera: {
        ipcGraphicsItem *camera = cameraAt(1);
        // The handle shows on the current camera; a turn to the left flips
        // the range texts.
        QVERIFY(camera->rotationHandle()->isVisible());
        drag(vp, at(camera->rotationHandle()), at(camera->pos()) + QPoint(90, 30));
        QCOMPARE(camera->textFlip(), qreal(180));
        break;
    }
    case MoveLine:
        drag(vp, at(first<lineGraphicsItem>()->sceneLine().center()), QPoint(520, 190));
        break;
    case MoveLineEnd:
        // Taken first; a line that has the focus is reshaped by its ends.
        click(vp, at(first<lineGraphicsItem>()->sceneLine().center()));
        drag(vp, at(first<lineGraphicsItem>()->sceneLine().p2()), QPoint(680, 200));
        break;
    case MovePolygon:
        drag(vp, QPoint(500, 380), QPoint(540, 420));
        break;
    case MovePolygonVertex:
        click(vp, QPoint(500, 380));
        drag(vp, at(first<polygonGraphicsItem>()->scenePolygon().at(2)), QPoint(640, 520));
        break;
    case MoveIcon:
        drag(vp, QPoint(760, 220), QPoint(820, 260));
        break;
    case LoadPicture:
        QVERIFY(v->loadBackground(writePicture(QStringLiteral("site.png"), QSize(900, 600), Qt::darkGreen)));
        break;
    case ReplacePicture:
        QVERIFY(v->loadBackground(writePicture(QStringLiteral("first.png"), QSize(700, 500), Qt::gray)));
        v->undoStack()->clear();
        QVERIFY(v->loadBackground(writePicture(QStringLiteral("second.png"), QSize(1200, 800), Qt::darkGreen)));
        break;
    case Calibrate:
        v->scaleLine()->setLine(QPointF(0, 0), QPointF(40, 0));
        v->scaleChangeSlot(10.0);
        break;
    case ChangeColour: {
        click(vp, at(cameraAt(0)->cameraIcon()));
        QCOMPARE(v->currentIpcItem(), cameraAt(0));
        auto *swatch = v->colorPanel()->targetPopup()->findChild<QPushButton *>(QStringLiteral("m_btn2"));
        QVERIFY(swatch);
        swatch->click();
        QCOMPARE(cameraAt(0)->info()->targetColor, QColor(255, 218, 117));
        break;
    }
    }
}

void tst_PlanUndo::eachEditIsOneStep_data()
{
    QTest::addColumn<int>("edit");
    QTest::newRow("add a camera") << int(AddCamera);
    QTest::newRow("add a line") << int(AddLine);
    QTest::newRow("add a polygon") << int(AddPolygon);
    QTest::newRow("add an icon") << int(AddIcon);
    QTest::newRow("delete a camera by the button") << int(DeleteCameraByButton);
    QTest::newRow("delete a camera from the list") << int(DeleteCameraFromList);
    QTest::newRow("delete a line by the key") << int(DeleteLineByKey);
    QTest::newRow("delete a polygon by the button") << int(DeletePolygonByButton);
    QTest::newRow("delete an icon by the key") << int(DeleteIconByKey);
    QTest::newRow("move a camera") << int(MoveCamera);
    QTest::newRow("turn a camera") << int(RotateCamera);
    QTest::newRow("move a line") << int(MoveLine);
    QTest::newRow("drag a line's end") << int(MoveLineEnd);
    QTest::newRow("move a polygon") << int(MovePolygon);
    QTest::newRow("drag a polygon's vertex") << int(MovePolygonVertex);
    QTest::newRow("move an icon") << int(MoveIcon);
    QTest::newRow("load a picture") << int(LoadPicture);
    QTest::newRow("replace the picture") << int(ReplacePicture);
    QTest::newRow("calibrate again") << int(Calibrate);
    QTest::newRow("change a colour") << int(ChangeColour);
}

// Every edit, however many mouse moves it takes, is one step; undone, the
// plan is exactly as before; redone, exactly as after; and the two can be
// repeated.
void tst_PlanUndo::eachEditIsOneStep()
{
    QFETCH(int, edit);
    buildPlan();
    QUndoStack *stack = m_page->view()->undoStack();
    const QStringList before = planState(*m_page);
    int steps = stack->count();

    perform(Edit(edit));
    if (edit == ReplacePicture)
        steps = 0; // the first picture is the starting point here
    const QStringList after = planState(*m_page);
    QCOMPARE(stack->count(), steps + 1);
    QVERIFY2(after != before, "the edit changed nothing");

    const QStringList start = edit == ReplacePicture ? (stack->undo(), planState(*m_page)) : before;
    if (edit == ReplacePicture) {
        stack->redo();
        QVERIFY(start != before); // the first picture is shown, not the grid
    }
    for (int round = 0; round < 2; ++round) {
        stack->undo();
        QCOMPARE(planState(*m_page), start);
        stack->redo();
        QCOMPARE(planState(*m_page), after);
    }
    QCOMPARE(m_page->view()->mouseState(), int(ThermalGraphicsView::StateIdle));
}

void tst_PlanUndo::deletedCameraComesBackWithItsRecord()
{
    buildPlan();
    ThermalGraphicsView *v = m_page->view();
    const PlanId first = cameraAt(0)->planId;
    const Record record = cameraAt(0)->info();
    record->installHeight = 7.5;
    v->updateIpcItem(record);
    QSignalSpy selected(m_page.get(), &thermalIPCinstallWidget::selectedIpcSig);

    // The current camera goes: the other one takes over, as without undo.
    v->setCurrentIpc(record);
    v->removeIpc(record);
    QCOMPARE(m_page->listModel()->rowCount(), 1);
    QCOMPARE(m_page->currentIpc(), cameraAt(0)->info());
    QVERIFY(m_page->currentIpc() != record);

    selected.clear();
    v->undoStack()->undo();
    // The very camera and record, in its row, current again, and the panel told.
    QCOMPARE(cameraAt(0)->planId, first);
    QCOMPARE(m_page->listModel()->cameras().first(), record);
    QCOMPARE(m_page->currentIpc(), record);
    QVERIFY(!selected.isEmpty());
    QCOMPARE(selected.last().at(0).value<Record>(), record);
    QCOMPARE(record->installHeight, 7.5);
    QVERIFY(cameraAt(0)->rotationHandle()->isVisible());

    // Deleted and brought back, a camera keeps its place in the stacking
    // order: its coverage lies under that of the cameras placed after it,
    // as before. The list and the plan's label show the same number.
    {
        m_page->addIpc();
        m_page->addIpc();
        auto stacked = [this] {
            QList<Record> order;
            for (QGraphicsItem *item : m_page->view()->planScene()->items(Qt::AscendingOrder)) {
                if (item->type() == ipcCoverageItem::Type && static_cast<ipcCoverageItem *>(item)->camera())
                    order.append(static_cast<ipcCoverageItem *>(item)->camera()->info());
            }
            return order;
        };
        const QList<Record> before = stacked();
        QVERIFY(before.size() >= 3);
        ipcGraphicsItem *middle = cameraAt(1);
        const Record middleRecord = middle->info();
        const int middleNumber = middleRecord->number;
        v->removeIpc(middleRecord);
        // The camera after it keeps its number, in the list and on the plan.
        const Record after = cameraAt(1)->info();
        QVERIFY(m_page->listModel()->index(1).data().toString().startsWith(
            QStringLiteral("   %1. ").arg(after->number)));
        QVERIFY(cameraAt(1)->nameLabel()->text().contains(QString::number(after->number)));
        v->undoStack()->undo();
        QCOMPARE(cameraAt(1)->info(), middleRecord);
        QCOMPARE(middleRecord->number, middleNumber);
        QCOMPARE(stacked(), before);
    }

    // Numbers are not handed out again after an undone add.
    const int count = m_page->cameraCount();
    m_page->addIpc();
    v->undoStack()->undo();
    m_page->addIpc();
    QCOMPARE(m_page->cameraCount(), count + 2);
    QCOMPARE(m_page->currentIpc()->number, count + 2);
}

void tst_PlanUndo::escapeLeavesTheTool_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("clicks");
    QTest::newRow("line tool chosen") << int(ThermalGraphicsView::OpLine) << 0;
    QTest::newRow("line with its first point") << int(ThermalGraphicsView::OpLine) << 1;
    QTest::newRow("polygon with two points") << int(ThermalGraphicsView::OpPolygon) << 2;
    QTest::newRow("car tool chosen") << int(ThermalGraphicsView::OpCar) << 0;
    QTest::newRow("calibration line started") << int(ThermalGraphicsView::OpScale) << 1;
    QTest::newRow("calibration input open") << int(ThermalGraphicsView::OpScale) << 2;
}

void tst_PlanUndo::escapeLeavesTheTool()
{
    QFETCH(int, operation);
    QFETCH(int, clicks);
    buildPlan();
    ThermalGraphicsView *v = m_page->view();
    QWidget *vp = v->viewport();
    const QStringList before = planState(*m_page);
    const int steps = v->undoStack()->count();

    v->operationSlot(operation);
    const QPoint points[] = { QPoint(700, 520), QPoint(860, 540) };
    for (int i = 0; i < clicks; ++i)
        click(vp, points[i]);
    QVERIFY(v->mouseState() != ThermalGraphicsView::StateIdle || v->operation() != ThermalGraphicsView::OpNone
            || v->scaleInputProxy()->isVisible());
    if (clicks > 0 && operation != ThermalGraphicsView::OpScale)
        QVERIFY(v->editInProgress());

    QTest::keyClick(v, Qt::Key_Escape);
    QCOMPARE(v->operation(), int(ThermalGraphicsView::OpNone));
    QCOMPARE(v->mouseState(), int(ThermalGraphicsView::StateIdle));
    QVERIFY(!v->editInProgress());
    QVERIFY(!v->drawingGuide()->isVisible());
    QVERIFY(!v->scaleLine()->isVisible());
    QVERIFY(!v->scaleInputProxy()->isVisible());
    QVERIFY(v->toolBarProxy()->isEnabled());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(v->undoStack()->count(), steps);
    QCOMPARE(planState(*m_page), before);

    // Idle again: a press on the line takes it instead of adding a point,
    // and the drag is an edit in progress until the mouse lets go.
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, at(first<lineGraphicsItem>()->sceneLine().center()));
    QVERIFY(v->editInProgress());
    ViewDrag::dragMove(vp, QPoint(520, 200));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, QPoint(520, 200));
    QVERIFY(!v->editInProgress());
    QCOMPARE(v->undoStack()->count(), steps + 1);
    QCOMPARE(v->items().size(), 5);
}

void tst_PlanUndo::undoWhileDrawingTakesBackPoints_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const int ctrl = int(Qt::ControlModifier);
    const int none = int(Qt::NoModifier);
    QTest::newRow("polygon, Ctrl+Z") << int(ThermalGraphicsView::OpPolygon) << 3 << int(Qt::Key_Z) << ctrl;
    QTest::newRow("polygon, Backspace") << int(ThermalGraphicsView::OpPolygon) << 3 << int(Qt::Key_Backspace) << none;
    QTest::newRow("line with its first point") << int(ThermalGraphicsView::OpLine) << 1 << int(Qt::Key_Z) << ctrl;
    QTest::newRow("calibration line started") << int(ThermalGraphicsView::OpScale) << 1 << int(Qt::Key_Backspace)
                                              << none;
}

void tst_PlanUndo::undoWhileDrawingTakesBackPoints()
{
    QFETCH(int, operation);
    QFETCH(int, clicks);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    buildPlan();
    ThermalGraphicsView *v = m_page->view();
    QWidget *vp = v->viewport();
    const QStringList before = planState(*m_page);
    const int steps = v->undoStack()->count();

    v->operationSlot(operation);
    const QPoint points[] = { QPoint(700, 340), QPoint(860, 360), QPoint(820, 520) };
    for (int i = 0; i < clicks; ++i)
        click(vp, points[i]);
    const QPoint mouse(760, 580);
    hover(vp, mouse);
    const QPointF mouseScene = v->mapToScene(mouse);
    polygonAssistedDrawingItem *guide = v->drawingGuide();

    for (int left = clicks - 1; left > 0; --left) {
        QTest::keyClick(v, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(v->mouseState(), int(ThermalGraphicsView::StatePolygonDrawing));
        QCOMPARE(guide->points().size(), left);
        QCOMPARE(guide->segments().size(), left);
        QVERIFY(guide->isVisible());
        // The segment from the last point left follows the mouse again.
        const QLineF rubber = guide->segments().last()->sceneLine();
        QCOMPARE(rubber.p1(), v->mapToScene(points[left - 1]));
        QVERIFY(QLineF(rubber.p2(), mouseScene).length() < 1e-6);
        QCOMPARE(guide->preview()->isVisible(), left >= 2);
        QCOMPARE(v->undoStack()->count(), steps);
    }

    // The last point taken back leaves the drawing, as Esc does.
    QTest::keyClick(v, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(v->operation(), int(ThermalGraphicsView::OpNone));
    QCOMPARE(v->mouseState(), int(ThermalGraphicsView::StateIdle));
    QVERIFY(!guide->isVisible());
    QVERIFY(guide->points().isEmpty());
    QVERIFY(!v->scaleLine()->isVisible());
    QVERIFY(!v->scaleInputProxy()->isVisible());
    QVERIFY(v->toolBarProxy()->isEnabled());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(v->undoStack()->count(), steps);
    QCOMPARE(planState(*m_page), before);

    // Idle, the key takes nothing off the plan by itself.
    QTest::keyClick(v, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(v->undoStack()->count(), steps);
    QCOMPARE(planState(*m_page), before);
}

void tst_PlanUndo::shapeFinishedAfterTakingBackAPoint()
{
    buildPlan();
    ThermalGraphicsView *v = m_page->view();
    QWidget *vp = v->viewport();
    const QStringList before = planState(*m_page);
    const int steps = v->undoStack()->count();

    v->operationSlot(ThermalGraphicsView::OpPolygon);
    for (const QPoint &corner : { QPoint(700, 340), QPoint(860, 360), QPoint(820, 520), QPoint(940, 600) })
        click(vp, corner);
    QTest::keyClick(v, Qt::Key_Z, Qt::ControlModifier);
    click(vp, QPoint(720, 500));
    click(vp, QPoint(700, 340));

    QCOMPARE(v->mouseState(), int(ThermalGraphicsView::StateIdle));
    QCOMPARE(v->undoStack()->count(), steps + 1);
    polygonGraphicsItem *drawn = dynamic_cast<polygonGraphicsItem *>(v->items().last());
    QVERIFY(drawn);
    QPolygonF expected;
    for (const QPoint &corner : { QPoint(700, 340), QPoint(860, 360), QPoint(820, 520), QPoint(720, 500) })
        expected << v->mapToScene(corner);
    QCOMPARE(drawn->scenePolygon(), expected);

    // One step for the whole polygon.
    v->undoStack()->undo();
    QCOMPARE(planState(*m_page), before);
}

void tst_PlanUndo::deleteKeyTakesTheSelectedItem()
{
    buildPlan();
    ThermalGraphicsView *v = m_page->view();
    QWidget *vp = v->viewport();
    lineGraphicsItem *line = first<lineGraphicsItem>();
    const PlanId lineId = line->planId;

    // The line taken last goes, not the current camera.
    click(vp, at(line->sceneLine().center()));
    QCOMPARE(v->selectedPlanItem(), static_cast<GraphicsItemBase *>(line));
    QTest::keyClick(v, Qt::Key_Delete);
    QVERIFY(!v->items().contains(line));
    QCOMPARE(v->items().size(), 4);

    // A press on empty ground lets go of an icon; the current camera, shown
    // with its handle, is what remains selected.
    click(vp, QPoint(760, 220));
    click(vp, QPoint(900, 560));
    QCOMPARE(v->selectedPlanItem(), static_cast<GraphicsItemBase *>(v->currentIpcItem()));

    // While the metres input has the keys, Delete edits the text.
    v->operationSlot(ThermalGraphicsView::OpScale);
    click(vp, QPoint(700, 520));
    click(vp, QPoint(860, 540));
    QVERIFY(v->scaleInputProxy()->isVisible());
    const int steps = v->undoStack()->count();
    QTest::keyClick(v, Qt::Key_Delete);
    QCOMPARE(v->undoStack()->count(), steps);
    QCOMPARE(v->items().size(), 4);
    QTest::keyClick(v, Qt::Key_Escape);

    // The right-clicked item goes, even when another was taken before.
    click(vp, QPoint(760, 220));
    click(vp, QPoint(500, 380), Qt::RightButton);
    QTest::keyClick(v, Qt::Key_Delete, Qt::KeypadModifier);
    QVERIFY(!first<polygonGraphicsItem>());
    QVERIFY(!v->deleteButtonProxy()->isVisible());
    QVERIFY(first<customPixmapItem>());

    // Undone in turn: the polygon, then the line, at their places.
    v->undoStack()->undo();
    v->undoStack()->undo();
    QCOMPARE(v->items().size(), 5);
    QCOMPARE(v->items().at(2)->planId, lineId);
}

void tst_PlanUndo::deleteByButton(GraphicsItemBase *item)
{
    ThermalGraphicsView *v = m_page->view();
    QPointF inside;
    if (auto *camera = dynamic_cast<ipcGraphicsItem *>(item))
        inside = camera->cameraIcon()->sceneBoundingRect().center();
    else if (auto *line = dynamic_cast<lineGraphicsItem *>(item))
        inside = line->sceneLine().center();
    else if (auto *polygon = dynamic_cast<polygonGraphicsItem *>(item))
        inside = polygon->scenePolygon().boundingRect().center();
    else
        inside = dynamic_cast<QGraphicsItem *>(item)->sceneBoundingRect().center();
    click(v->viewport(), at(inside), Qt::RightButton);
    QCOMPARE(v->focusedItem(), item);
    v->deleteButton()->click();
}

// What is off the plan belongs to the step that took it off, and only to
// it: whoever goes first, the stack or the view, nothing is used after it
// is freed and nothing is left behind (the sanitizer pass watches too).
// A thing brought back is the same thing: same id, same place, same record.
void tst_PlanUndo::itemsOutliveNoOwner()
{
    buildPlan();
    ThermalGraphicsView *v = m_page->view();
    PlanModel *plan = m_page->planModel();
    QUndoStack *stack = v->undoStack();
    const QVector<PlanId> built = plan->items();
    const QWeakPointer<ipcInfo> firstRecord = cameraAt(0)->info().toWeakRef();

    for (PlanId id : built)
        deleteByButton(v->itemFor(id));
    QVERIFY(v->items().isEmpty());
    QVERIFY(plan->items().isEmpty());
    QCOMPARE(m_page->listModel()->rowCount(), 0);

    // Back to the empty plan, forward to the emptied one, back to the built one.
    while (stack->canUndo())
        stack->undo();
    QVERIFY(v->items().isEmpty());
    // Not calibrated any more: the scale it had before, and no new camera.
    QVERIFY(!m_page->planModel()->scale().set);
    QCOMPARE(m_page->planModel()->metresPerPixel(), 0.15);
    m_page->addIpc();
    QVERIFY(v->items().isEmpty());
    while (stack->canRedo())
        stack->redo();
    QVERIFY(v->items().isEmpty());
    for (int i = 0; i < built.size(); ++i)
        stack->undo();
    QCOMPARE(plan->items(), built);
    QCOMPARE(v->items().size(), built.size());
    QCOMPARE(cameraAt(0)->info(), firstRecord.toStrongRef());

    // A new edit drops the undone deletes; what they held is on the plan.
    m_page->addIpc();
    for (PlanId id : built)
        QVERIFY(v->itemFor(id) && v->items().contains(v->itemFor(id)));

    // A cleared stack frees what it holds off the plan, with its share of
    // the camera record, and leaves the plan alone.
    v->removeIpc(firstRecord.toStrongRef());
    QVERIFY(!firstRecord.isNull()); // held by its delete step
    stack->clear();
    QVERIFY(firstRecord.isNull());
    QCOMPARE(v->items().size(), built.size());

    // The view taken down while its stack holds a deleted line.
    deleteByButton(first<lineGraphicsItem>());
    QList<QPointer<GraphicsItemBase>> shown;
    for (GraphicsItemBase *item : v->items())
        shown << item;
    m_page.reset();
    for (const auto &item : shown)
        QVERIFY(item.isNull());

    // A stack of the window's that outlives the plan it edited.
    QUndoStack windowStack;
    init();
    m_page->setUndoStack(&windowStack);
    buildPlan();
    QCOMPARE(m_page->view()->undoStack(), &windowStack);
    QPointer<GraphicsItemBase> polygon = first<polygonGraphicsItem>();
    deleteByButton(polygon);
    // Off the plan; its delete step brings it back.
    QVERIFY(!polygon || !m_page->view()->items().contains(polygon));
    windowStack.undo();
    QVERIFY(first<polygonGraphicsItem>());
    windowStack.redo();
    m_page.reset();
    QVERIFY(polygon.isNull()); // gone with the view, on the plan or not
    windowStack.undo(); // the plan is gone: nothing to do, nothing broken
    windowStack.clear();
}

QTEST_MAIN(tst_PlanUndo)
#include "tst_planundo.moc"
